; pricory-setup.exe: the three programs and the data files into one folder
; under Program Files, "main dir" in the Windows folder's pricory.ini (the
; defaults behind each user's own %APPDATA%\Pricory\pricory.ini) for the
; wizard to find them, a Start-menu shortcut, and an uninstaller listed among
; the installed programs. packaging/windows/make-installer.sh builds it:
;
;   makensis -DPRICORY_VERSION=1.0.0 -DPRICORY_PROGRAM_DIR=DIR -DPRICORY_DATA_DIR=DIR
;            -DPRICORY_OUTFILE=pricory-setup.exe pricory.nsi
;
; The two folders are a `cmake --install` of the Windows build (both the
; same folder there); the version is the project's one version number.

!ifndef PRICORY_VERSION | PRICORY_PROGRAM_DIR | PRICORY_DATA_DIR | PRICORY_OUTFILE
    !error "Give PRICORY_VERSION, PRICORY_PROGRAM_DIR, PRICORY_DATA_DIR and PRICORY_OUTFILE with -D"
!endif

Unicode true
ManifestDPIAware true
; Program Files and HKLM: only an administrator can write either.
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define PRODUCT "Pricory"
!define PUBLISHER "Pricory"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pricory"
!define UNINSTALLER "uninstall.exe"
; The programs read a setting here where the user's own file lacks it; only
; an administrator writes it.
!define SETTINGS_FILE "$WINDIR\pricory.ini"
!define ICON "${__FILEDIR__}/../../src/resources/win32/pricory.ico"

; VIProductVersion wants four numbers; the project's version may have fewer.
!searchparse "${PRICORY_VERSION}.0.0.0" "" VERSION_1 "." VERSION_2 "." VERSION_3 "." VERSION_4 "."

Name "${PRODUCT}"
OutFile "${PRICORY_OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
; Installing again, an upgrade included, goes into the folder already in use
; unless /D= or the directory page says otherwise.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${PRICORY_VERSION}"

VIProductVersion "${VERSION_1}.${VERSION_2}.${VERSION_3}.${VERSION_4}"
VIFileVersion "${VERSION_1}.${VERSION_2}.${VERSION_3}.${VERSION_4}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${PRICORY_VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${PRICORY_VERSION}"
VIAddVersionKey /LANG=0 "OriginalFilename" "pricory-setup.exe"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The mark pricory.exe holds while it runs (settings::RunningMarkName, made a
; "Global\" name by src/platform/win32/RunningMark.cpp so that this elevated
; installer sees it from any account and any session).
!define RUNNING_MARK "Global\PricoryWizardRunning"

; Windows can neither replace nor remove a running program's files: with the
; wizard running, an install or a removal would end half done and still
; report success. So nothing starts while it runs: a user is asked to close
; it (Retry looks again, Cancel leaves everything as it was); a silent run
; ends at once with exit status 2, "aborted", having changed nothing.
!macro PRICORY_WAIT_UNTIL_NOT_RUNNING un
Function ${un}WaitUntilPricoryEnded
    ${Do}
        ; SYNCHRONIZE: all the mark lets every account have. "Access denied"
        ; still says it is there, made under security that shuts this
        ; account out.
        System::Call 'kernel32::OpenMutex(i 0x00100000, i 0, t "${RUNNING_MARK}") i .r0 ?e'
        Pop $1
        ${If} $0 <> 0
            System::Call 'kernel32::CloseHandle(i r0)'
        ${ElseIf} $1 <> 5
            Return
        ${EndIf}
        ${If} ${Silent}
            SetErrorLevel 2
            Quit
        ${EndIf}
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is running. Close it, then press Retry." IDRETRY retry
        ; Cancelled by the user, as NSIS reports a cancel anywhere else.
        SetErrorLevel 1
        Quit
        retry:
    ${Loop}
FunctionEnd
!macroend
!insertmacro PRICORY_WAIT_UNTIL_NOT_RUNNING ""
!insertmacro PRICORY_WAIT_UNTIL_NOT_RUNNING "un."

Function .onInit
    Call WaitUntilPricoryEnded
FunctionEnd

Function un.onInit
    Call un.WaitUntilPricoryEnded
FunctionEnd

Section "${PRODUCT}" SectionMain
    SectionIn RO
    SetOutPath "$INSTDIR"
    ; Over an earlier version these replace its files; no settings file is
    ; touched beyond "main dir" of the Windows folder's.
    SetOverwrite on
    File "${PRICORY_PROGRAM_DIR}/pricory.exe"
    File "${PRICORY_PROGRAM_DIR}/navrun.exe"
    File "${PRICORY_PROGRAM_DIR}/pricory-code.exe"
    File "${PRICORY_DATA_DIR}/shopper.htm"
    File "${PRICORY_DATA_DIR}/sa.dat"
    File "${PRICORY_DATA_DIR}/b.dat"
    File "${PRICORY_DATA_DIR}/pricory.hlp"

    ; A plain prefix for the wizard's file names: the folder and a backslash.
    WriteINIStr "${SETTINGS_FILE}" "Settings" "main dir" "$INSTDIR\"

    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; The programs are installed for every user of the machine, so is the
    ; shortcut: the uninstaller, run by any administrator, then finds it.
    SetShellVarContext all
    ; The working folder is the install folder (SetOutPath above).
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\pricory.exe"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${PRICORY_VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pricory.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    SectionGetSize ${SectionMain} $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; An earlier version wrote the user's "browser" into this file too; once
; "main dir" is gone, a file holding nothing else is ours alone.
Function un.DeleteSettingsFileIfEmpty
    ClearErrors
    FileOpen $0 "${SETTINGS_FILE}" r
    ${If} ${Errors}
        Return
    ${EndIf}
    StrCpy $2 "empty"
    ${Do}
        ClearErrors
        FileRead $0 $1
        ${If} ${Errors}
            ${Break}
        ${EndIf}
        ${If} $1 != "$\r$\n"
        ${AndIf} $1 != "$\n"
        ${AndIf} $1 != "[Settings]$\r$\n"
        ${AndIf} $1 != "[Settings]$\n"
        ${AndIf} $1 != "[Settings]"
            StrCpy $2 "used"
            ${Break}
        ${EndIf}
    ${Loop}
    FileClose $0
    ${If} $2 == "empty"
        Delete "${SETTINGS_FILE}"
    ${EndIf}
FunctionEnd

Section "Uninstall"
    Delete "$INSTDIR\pricory.exe"
    Delete "$INSTDIR\navrun.exe"
    Delete "$INSTDIR\pricory-code.exe"
    Delete "$INSTDIR\shopper.htm"
    Delete "$INSTDIR\sa.dat"
    Delete "$INSTDIR\b.dat"
    Delete "$INSTDIR\pricory.hlp"
    ; The ad folder that a personalised code fills, the user's own in the
    ; local application data of whoever removes Pricory; earlier versions
    ; kept it in the install folder. Only its two files are ours, and each
    ; folder goes only when empty: whatever else the user keeps there, a
    ; folder chosen with /D= included, stays. The user's settings in
    ; %APPDATA%\Pricory are the user's and stay.
    SetShellVarContext current
    Delete "$LOCALAPPDATA\Pricory\shopad\shopperad.htm"
    Delete "$LOCALAPPDATA\Pricory\shopad\banner.gif"
    RMDir "$LOCALAPPDATA\Pricory\shopad"
    RMDir "$LOCALAPPDATA\Pricory"
    Delete "$INSTDIR\shopad\shopperad.htm"
    Delete "$INSTDIR\shopad\banner.gif"
    RMDir "$INSTDIR\shopad"
    Delete "$INSTDIR\${UNINSTALLER}"
    RMDir "$INSTDIR"

    ; The shortcut, the uninstall entry and "main dir" belong to the
    ; installation that was made last; an older copy in another folder,
    ; removed afterwards, leaves them to it.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == "$INSTDIR"
        SetShellVarContext all
        Delete "$SMPROGRAMS\${PRODUCT}.lnk"
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
    ${EndIf}
    ; A "main dir" left behind would send a copy of the wizard to a folder
    ; that is gone; without it the wizard looks in its current folder.
    ReadINIStr $0 "${SETTINGS_FILE}" "Settings" "main dir"
    ${If} $0 == "$INSTDIR\"
        DeleteINIStr "${SETTINGS_FILE}" "Settings" "main dir"
        Call un.DeleteSettingsFileIfEmpty
    ${EndIf}
SectionEnd
