; pricory-setup.exe: the three programs and the data files into one folder
; under Program Files, "main dir" in the Windows folder's pricory.ini (the
; defaults behind each user's own %APPDATA%\Pricory\pricory.ini) for the
; wizard to find them, a Start-menu shortcut, and an uninstaller listed among
; the installed programs. packaging/windows/make-installer.sh builds it:
;
;   makensis -DPRICORY_VERSION=1.1.0 -DPRICORY_PROGRAM_DIR=DIR -DPRICORY_DATA_DIR=DIR
;            -DPRICORY_SETUP_SETTINGS=setup-settings.exe -DPRICORY_OUTFILE=pricory-setup.exe
;            pricory.nsi
;
; The two folders are a `cmake --install` of the Windows build (both the
; same folder there); the version is the project's one version number.

!ifndef PRICORY_VERSION | PRICORY_PROGRAM_DIR | PRICORY_DATA_DIR | PRICORY_OUTFILE | PRICORY_SETUP_SETTINGS
    !error "Give PRICORY_VERSION, PRICORY_PROGRAM_DIR, PRICORY_DATA_DIR, PRICORY_SETUP_SETTINGS and PRICORY_OUTFILE with -D"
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
!include "FileFunc.nsh"
!include "WordFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; Started by the installer, which runs as an administrator, so started as
; that account: the one who installed it.
!define MUI_FINISHPAGE_RUN "$INSTDIR\pricory.exe"

!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; What this installer wrote into the install folder, one line each, for its
; uninstaller to remove exactly that: "file NAME" in the folder, "folder
; PATH" for each folder it made (the deepest first). UTF-16, as a folder's
; name may lie outside every code page.
!define FILE_LIST "installed-files.txt"
; The settings files' tool, carried inside the installer and the uninstaller.
!define SETUP_SETTINGS "$PLUGINSDIR\setup-settings.exe"
!define LAUNCHER_FILE "$WINDIR\navrun.ini"

; Exit statuses of a silent run besides NSIS's own 1 (cancelled) and 2
; (Pricory running): each leaves everything as it was.
!define STATUS_OLDER 3
!define STATUS_FOLDER_NOT_EMPTY 4
!define STATUS_FOLDER_UNREADABLE 5
!define STATUS_SETTINGS_UNWRITABLE 6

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

; Ends the run with STATUS, telling a user why first.
!macro PRICORY_REFUSE STATUS TEXT
    ${IfNot} ${Silent}
        MessageBox MB_OK|MB_ICONSTOP "${TEXT}"
    ${EndIf}
    SetErrorLevel ${STATUS}
    Quit
!macroend

; NSIS takes an unquoted /D= at the end of the command line as the folder
; and removes it from there; any other one (quoted, or followed by more) it
; passes over, and would install into the folder it had before. Nothing is
; installed then: not where the user did not say.
Function RefuseUnreadableFolder
    ${GetParameters} $0
    StrLen $1 $0
    StrCpy $2 0
    ${DoWhile} $2 < $1
        StrCpy $3 $0 3 $2
        ${If} $3 == "/D="
            !insertmacro PRICORY_REFUSE ${STATUS_FOLDER_UNREADABLE} \
                "Setup cannot read the folder in $\"$0$\". Give /D=FOLDER last on the command line, without quotes, even when the folder's name holds blanks."
        ${EndIf}
        IntOp $2 $2 + 1
    ${Loop}
    ; A folder Windows cannot tell from its name alone (a relative one).
    StrCpy $3 $INSTDIR 2 1
    StrCpy $4 $INSTDIR 2
    ${If} $3 != ":\"
    ${AndIf} $4 != "\\"
        !insertmacro PRICORY_REFUSE ${STATUS_FOLDER_UNREADABLE} \
            "Setup cannot use $\"$INSTDIR$\" as a folder. Give the folder's full path, such as C:\Pricory."
    ${EndIf}
FunctionEnd

; The version of the copy installed, from its uninstall entry; 1.0.0 and
; later write it.
Function RefuseOlderOverNewer
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $0 == ""
        Return
    ${EndIf}
    ${VersionCompare} "$0" "${PRICORY_VERSION}" $1
    ${If} $1 == 1
        !insertmacro PRICORY_REFUSE ${STATUS_OLDER} \
            "${PRODUCT} $0 is installed, which is newer than this version, ${PRICORY_VERSION}. Setup has changed nothing. To go back to ${PRICORY_VERSION}, remove ${PRODUCT} $0 first."
    ${EndIf}
FunctionEnd

; $0: "yes" when FOLDER holds an earlier Pricory, whose files are ours to
; replace.
!macro PRICORY_HOLDS_PRICORY FOLDER
    StrCpy $0 "no"
    ${If} ${FileExists} "${FOLDER}\${UNINSTALLER}"
    ${AndIf} ${FileExists} "${FOLDER}\pricory.exe"
        StrCpy $0 "yes"
    ${EndIf}
!macroend

; $0: "yes" when $INSTDIR is there and holds anything, a file of the user's
; the installer could overwrite or its uninstaller remove, and no Pricory.
Function FolderHoldsOtherFiles
    !insertmacro PRICORY_HOLDS_PRICORY "$INSTDIR"
    ${If} $0 == "yes"
        StrCpy $0 "no"
        Return
    ${EndIf}
    StrCpy $0 "no"
    ${If} ${FileExists} "$INSTDIR"
    ${AndIfNot} ${FileExists} "$INSTDIR\*.*"
        ; A file of that name.
        StrCpy $0 "yes"
        Return
    ${EndIf}
    ClearErrors
    FindFirst $1 $2 "$INSTDIR\*.*"
    ${DoUntil} ${Errors}
        ${If} $2 == ""
            ${Break}
        ${EndIf}
        ${If} $2 != "."
        ${AndIf} $2 != ".."
            StrCpy $0 "yes"
            ${Break}
        ${EndIf}
        FindNext $1 $2
    ${Loop}
    FindClose $1
FunctionEnd

!define FOLDER_NOT_EMPTY_TEXT "The folder $INSTDIR already holds other files. Choose an empty folder for Pricory."

Function DirectoryLeave
    Call FolderHoldsOtherFiles
    ${If} $0 == "yes"
        MessageBox MB_OK|MB_ICONEXCLAMATION "${FOLDER_NOT_EMPTY_TEXT}"
        ; Back to the folder page.
        Abort
    ${EndIf}
FunctionEnd

Function .onInit
    Call WaitUntilPricoryEnded
    Call RefuseUnreadableFolder
    Call RefuseOlderOverNewer
    ; A user is told on the folder page, and chooses again.
    ${If} ${Silent}
        Call FolderHoldsOtherFiles
        ${If} $0 == "yes"
            SetErrorLevel ${STATUS_FOLDER_NOT_EMPTY}
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

Function un.onInit
    Call un.WaitUntilPricoryEnded
FunctionEnd

; Writes "file NAME" into the list ($9) and installs NAME from DIR.
!macro PRICORY_INSTALL_FILE DIR NAME
    File "${DIR}/${NAME}"
    FileWriteUTF16LE $9 "file ${NAME}$\r$\n"
!macroend

; The folders of $INSTDIR the install makes or takes over, into the list
; ($9): those missing now, the deepest first; the ones an earlier copy of
; ours made; none for a folder that was there and empty, which is the user's.
Function ListFoldersMade
    ${If} ${FileExists} "$INSTDIR\${FILE_LIST}"
        ClearErrors
        FileOpen $1 "$INSTDIR\${FILE_LIST}" r
        ${IfNot} ${Errors}
            FileReadWord $1 $2
            ${Do}
                ClearErrors
                FileReadUTF16LE $1 $2
                ${If} ${Errors}
                    ${Break}
                ${EndIf}
                StrCpy $3 $2 7
                ${If} $3 == "folder "
                    FileWriteUTF16LE $9 "$2"
                ${EndIf}
            ${Loop}
            FileClose $1
        ${EndIf}
        Return
    ${EndIf}
    !insertmacro PRICORY_HOLDS_PRICORY "$INSTDIR"
    ${If} $0 == "yes"
        ; 1.0.0 kept no list; its installer made its folder.
        FileWriteUTF16LE $9 "folder $INSTDIR$\r$\n"
        Return
    ${EndIf}
    StrCpy $1 "$INSTDIR"
    ${DoUntil} ${FileExists} "$1\*.*"
        FileWriteUTF16LE $9 "folder $1$\r$\n"
        ${GetParent} "$1" $2
        ${If} $2 == "$1"
        ${OrIf} $2 == ""
            ${Break}
        ${EndIf}
        StrCpy $1 $2
    ${Loop}
FunctionEnd

; Another copy of ours in another folder goes first, by its own uninstaller
; run in place (so that its status tells), with what it leaves of itself.
Function RemoveOtherCopy
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == ""
    ${OrIf} $0 == "$INSTDIR"
    ${OrIfNot} ${FileExists} "$0\${UNINSTALLER}"
        Return
    ${EndIf}
    DetailPrint "Removing ${PRODUCT} from $0"
    ClearErrors
    ExecWait '"$0\${UNINSTALLER}" /S _?=$0' $1
    ${If} ${Errors}
    ${OrIf} $1 <> 0
        MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} in $0 could not be removed (status $1); remove it from the installed programs." /SD IDOK
        Return
    ${EndIf}
    Delete "$0\${UNINSTALLER}"
    RMDir "$0"
FunctionEnd

Section "${PRODUCT}" SectionMain
    SectionIn RO
    InitPluginsDir
    File "/oname=${SETUP_SETTINGS}" "${PRICORY_SETUP_SETTINGS}"

    ; The list is made beside the folder's files, and takes the old one's
    ; place once they are in.
    StrCpy $8 "$PLUGINSDIR\${FILE_LIST}"
    FileOpen $9 "$8" w
    FileWriteWord $9 0xFEFF
    Call ListFoldersMade

    ; First, while nothing else has changed: a folder outside every code
    ; page survives only as UTF-8, which the profile functions cannot write.
    nsExec::Exec '"${SETUP_SETTINGS}" set-main-dir "${SETTINGS_FILE}" "$INSTDIR"'
    Pop $0
    ${If} $0 != 0
        FileClose $9
        !insertmacro PRICORY_REFUSE ${STATUS_SETTINGS_UNWRITABLE} \
            "Setup could not write the install folder into ${SETTINGS_FILE}. Nothing was installed."
    ${EndIf}

    Call RemoveOtherCopy

    SetOutPath "$INSTDIR"
    ; Over an earlier version these replace its files; the folder holds no
    ; file of anyone else's (FolderHoldsOtherFiles).
    SetOverwrite on
    !insertmacro PRICORY_INSTALL_FILE "${PRICORY_PROGRAM_DIR}" "pricory.exe"
    !insertmacro PRICORY_INSTALL_FILE "${PRICORY_PROGRAM_DIR}" "navrun.exe"
    !insertmacro PRICORY_INSTALL_FILE "${PRICORY_PROGRAM_DIR}" "pricory-code.exe"
    !insertmacro PRICORY_INSTALL_FILE "${PRICORY_DATA_DIR}" "shopper.htm"
    !insertmacro PRICORY_INSTALL_FILE "${PRICORY_DATA_DIR}" "sa.dat"
    !insertmacro PRICORY_INSTALL_FILE "${PRICORY_DATA_DIR}" "b.dat"
    !insertmacro PRICORY_INSTALL_FILE "${PRICORY_DATA_DIR}" "pricory.hlp"
    FileClose $9
    CopyFiles /SILENT "$8" "$INSTDIR\${FILE_LIST}"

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

; FILE goes when it holds the bytes of ORIGINAL, as the programs copied it;
; one the user changed stays.
!macro PRICORY_DELETE_IF_COPY FILE ORIGINAL
    nsExec::Exec '"${SETUP_SETTINGS}" same "${FILE}" "${ORIGINAL}"'
    Pop $0
    ${If} $0 == 0
        Delete "${FILE}"
    ${EndIf}
!macroend

; The ad folder FOLDER that a custom shopper fills, and the folder itself
; once empty.
!macro PRICORY_REMOVE_AD_FOLDER FOLDER
    !insertmacro PRICORY_DELETE_IF_COPY "${FOLDER}\shopperad.htm" "$INSTDIR\sa.dat"
    !insertmacro PRICORY_DELETE_IF_COPY "${FOLDER}\banner.gif" "$INSTDIR\b.dat"
    RMDir "${FOLDER}"
!macroend

; KIND's entries of the list, each given to COMMAND: a file in the install
; folder, or a folder by its full path.
!macro PRICORY_REMOVE_LISTED KIND COMMAND
    ClearErrors
    FileOpen $9 "$PLUGINSDIR\${FILE_LIST}" r
    ${IfNot} ${Errors}
        FileReadWord $9 $0
        ${Do}
            ClearErrors
            FileReadUTF16LE $9 $0
            ${If} ${Errors}
                ${Break}
            ${EndIf}
            StrCpy $4 $0 "" -2
            ${If} $4 == "$\r$\n"
                StrCpy $0 $0 -2
            ${EndIf}
            StrLen $3 "${KIND}"
            StrCpy $1 $0 $3
            StrCpy $2 $0 "" $3
            ${If} $1 == "${KIND}"
            ${AndIf} $2 != ""
                !if "${KIND}" == "file "
                    ${COMMAND} "$INSTDIR\$2"
                !else
                    ${COMMAND} "$2"
                !endif
            ${EndIf}
        ${Loop}
        FileClose $9
    ${EndIf}
!macroend

Section "Uninstall"
    InitPluginsDir
    File "/oname=${SETUP_SETTINGS}" "${PRICORY_SETUP_SETTINGS}"

    ; The ad folders, while sa.dat and b.dat are there to tell the copies:
    ; the user's own in the local application data of whoever removes
    ; Pricory, the install folder's of earlier versions, and where Windows
    ; put that for this user. The user's settings in %APPDATA%\Pricory are
    ; the user's and stay.
    SetShellVarContext current
    !insertmacro PRICORY_REMOVE_AD_FOLDER "$LOCALAPPDATA\Pricory\shopad"
    RMDir "$LOCALAPPDATA\Pricory"
    !insertmacro PRICORY_REMOVE_AD_FOLDER "$INSTDIR\shopad"
    StrCpy $1 "$INSTDIR" "" 3
    StrCpy $2 "$INSTDIR" 2 1
    ${If} $2 == ":\"
        !insertmacro PRICORY_REMOVE_AD_FOLDER "$LOCALAPPDATA\VirtualStore\$1\shopad"
        RMDir "$LOCALAPPDATA\VirtualStore\$1"
    ${EndIf}

    ; Exactly what the installer wrote: the files, then the folders it
    ; made, the deepest first, each once empty.
    ; The list is read from a copy: the folders it names empty only once it
    ; is gone from the install folder, with the uninstaller.
    CopyFiles /SILENT "$INSTDIR\${FILE_LIST}" "$PLUGINSDIR\${FILE_LIST}"
    !insertmacro PRICORY_REMOVE_LISTED "file " Delete
    Delete "$INSTDIR\${FILE_LIST}"
    Delete "$INSTDIR\${UNINSTALLER}"
    !insertmacro PRICORY_REMOVE_LISTED "folder " RMDir

    ; The shortcut, the uninstall entry and the files an earlier version
    ; wrote into the Windows folder belong to the installation that was made
    ; last; an older copy in another folder, removed afterwards, leaves them
    ; to it.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 == "$INSTDIR"
        SetShellVarContext all
        Delete "$SMPROGRAMS\${PRODUCT}.lnk"
        DeleteRegKey HKLM "${UNINSTALL_KEY}"
        nsExec::Exec '"${SETUP_SETTINGS}" forget-launcher "${LAUNCHER_FILE}"'
        Pop $0
        SetShellVarContext current
        nsExec::Exec '"${SETUP_SETTINGS}" forget-launcher "$LOCALAPPDATA\VirtualStore\Windows\navrun.ini"'
        Pop $0
        nsExec::Exec '"${SETUP_SETTINGS}" forget-main-dir "$LOCALAPPDATA\VirtualStore\Windows\pricory.ini" "$INSTDIR"'
        Pop $0
    ${EndIf}
    ; A "main dir" left behind would send a copy of the wizard to a folder
    ; that is gone; without it the wizard looks in its current folder. The
    ; file goes with it when it holds nothing but what Pricory wrote.
    nsExec::Exec '"${SETUP_SETTINGS}" forget-main-dir "${SETTINGS_FILE}" "$INSTDIR"'
    Pop $0
SectionEnd
