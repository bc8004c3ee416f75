// A form's fonts, and its texts measured in them for fitting the form around them.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/win32/WideText.h"
#include "toolkit/win32/Win32Application.h"
#include "toolkit/win32/Win32Form.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace toolkit::win32 {
namespace {

// Room a push button's face keeps on either side of its caption, a group box
// before and after its caption, and a check box or radio button between its
// mark and its text, in designed pixels.
constexpr int ButtonMargin = 3;
constexpr int CaptionMargin = 8;
constexpr int MarkGap = 4;

// Each text measured as its control draws it: in the font the form gives
// that control, selected into a device context of the screen, by the
// system's own text layout.
class DeviceMeasurer final : public TextMeasurer {
public:
    DeviceMeasurer(HDC dc, const FormImpl& form) : dc_(dc), form_(form) {}

    TextNeed OneLine(const ControlDescription& d) override {
        // A label shows an "&" as written; elsewhere it marks the access key.
        const UINT prefix = d.kind == ControlKind::Label ? DT_NOPREFIX : 0;
        const RECT r = Measure(d, RECT{0, 0, 0, 0}, DT_CALCRECT | DT_SINGLELINE | prefix);
        int width = r.right - r.left;
        const int height = r.bottom - r.top;
        switch (d.kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            width += GetSystemMetrics(SM_CXMENUCHECK) + form_.Scale(MarkGap);
            break;
        case ControlKind::Button:
            width += 2 * form_.Scale(ButtonMargin);
            break;
        case ControlKind::GroupBox:
            // Its caption stands in its frame line: only its width counts.
            return {width + 2 * form_.Scale(CaptionMargin), 0};
        default:
            break;
        }
        return {width, height};
    }

    int WrappedHeight(const ControlDescription& d, int width) override {
        const RECT r = Measure(d, RECT{0, 0, width, 0}, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return r.bottom - r.top;
    }

private:
    RECT Measure(const ControlDescription& d, RECT area, UINT format) {
        SelectObject(dc_, form_.Font(d.bold));
        if (form_.Texts() == TextEncoding::Utf8) {
            const std::wstring wide = WideFromUtf8(d.text);
            DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &area, format);
        } else {
            DrawTextA(dc_, d.text.c_str(), static_cast<int>(d.text.size()), &area, format);
        }
        return area;
    }

    HDC dc_;
    const FormImpl& form_;
};

// The designer's bitmap face has a few sizes only. Where the screen's
// density asks for one it has not, its TrueType twin of the same metrics
// draws the texts at the size their frames are scaled to. Where the twin is
// missing (Wine has none), the system's own scalable dialog face stands in:
// on Windows that name is the twin itself, on Wine its Tahoma.
constexpr wchar_t TrueTypeTwin[] = L"Microsoft Sans Serif";
constexpr wchar_t SystemsDialogFace[] = L"MS Shell Dlg";

UniqueFont FontOf(const std::wstring& face, int pixels, bool bold, BYTE precision) {
    LOGFONTW asked{};
    asked.lfHeight = -pixels;
    asked.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    asked.lfCharSet = DEFAULT_CHARSET;
    asked.lfOutPrecision = precision;
    asked.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    asked.lfQuality = DEFAULT_QUALITY;
    asked.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // A face name has room for 31 characters; ours are shorter.
    face.copy(asked.lfFaceName, LF_FACESIZE - 1);
    return UniqueFont(CreateFontIndirectW(&asked));
}

// What the system really draws for a font it was asked for.
struct DrawnFont {
    int characterHeight = 0; // the cell less its internal leading: what -lfHeight asks
    bool trueType = false;
    std::wstring face;
};

DrawnFont DrawnAs(HFONT font) {
    DrawnFont drawn;
    UniqueDeviceContext dc(CreateCompatibleDC(nullptr));
    if (!dc || !font)
        return drawn;
    const HGDIOBJ old = SelectObject(dc.get(), font);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc.get(), &metrics)) {
        drawn.characterHeight = metrics.tmHeight - metrics.tmInternalLeading;
        drawn.trueType = (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
    }
    const int length = GetTextFaceW(dc.get(), 0, nullptr);
    if (length > 0) {
        drawn.face.resize(static_cast<std::size_t>(length));
        const int copied = GetTextFaceW(dc.get(), length, drawn.face.data());
        drawn.face.resize(static_cast<std::size_t>(std::max(copied, 0)));
    }
    SelectObject(dc.get(), old);
    return drawn;
}

// A bitmap size within a pixel of the one asked is the face's own for that
// density (its sizes are steps of whole pixels); further off, the texts
// would not fill their frames.
bool DrawnAtSize(const DrawnFont& drawn, int pixels) {
    return drawn.trueType || std::abs(drawn.characterHeight - pixels) <= 1;
}

} // namespace

// The designed layout at the screen's density, fitted around the texts as
// the fonts here draw them.
FittedForm FormImpl::Fit(const FormDescription& description) {
    UniqueDeviceContext dc(CreateCompatibleDC(nullptr));
    if (!dc)
        throw std::runtime_error("the texts of " + name_ + " could not be measured");
    const HGDIOBJ old = GetCurrentObject(dc.get(), OBJ_FONT);
    DeviceMeasurer measurer(dc.get(), *this);
    FittedForm fitted = FitForm(description, application_.Dpi() / 96.0, measurer);
    SelectObject(dc.get(), old);
    for (std::size_t i = 0; i < description.controls.size(); ++i)
        fittedPlaces_.emplace(description.controls[i].name, fitted.bounds[i]);
    return fitted;
}

FontHandle FormImpl::Font(bool bold) const {
    UniqueFont& font = bold ? boldFont_ : font_;
    if (!font)
        font.reset(MakeFont(Scale(fontPixels_), bold));
    return font.get();
}

HFONT FormImpl::MakeFont(int pixels, bool bold) {
    const std::wstring designers = WideFromUtf8(DesignersFont);
    UniqueFont font = FontOf(designers, pixels, bold, OUT_DEFAULT_PRECIS);
    // Without it the controls keep the system's font, which the texts are
    // then measured in.
    if (!font || DrawnAtSize(DrawnAs(font.get()), pixels))
        return font.release();
    UniqueFont twin = FontOf(TrueTypeTwin, pixels, bold, OUT_TT_ONLY_PRECIS);
    const DrawnFont drawnTwin = DrawnAs(twin.get());
    if (drawnTwin.trueType && lstrcmpiW(drawnTwin.face.c_str(), TrueTypeTwin) == 0)
        return twin.release();
    UniqueFont dialog = FontOf(SystemsDialogFace, pixels, bold, OUT_TT_ONLY_PRECIS);
    if (DrawnAs(dialog.get()).trueType)
        return dialog.release();
    // No scalable twin here: the nearest size is still the designer's face.
    return font.release();
}

int FormImpl::TextWidth(std::string_view text, bool bold) const {
    if (!measuring_)
        measuring_.reset(CreateCompatibleDC(nullptr));
    if (!measuring_)
        return 0;
    HFONT font = Font(bold);
    if (measuringFont_ != font) {
        SelectObject(measuring_.get(), font);
        measuringFont_ = font;
    }
    SIZE size{};
    if (Texts() == TextEncoding::Utf8) {
        const std::wstring wide = WideFromUtf8(text);
        GetTextExtentPoint32W(measuring_.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
    } else {
        GetTextExtentPoint32A(measuring_.get(), text.data(), static_cast<int>(text.size()), &size);
    }
    return size.cx;
}

int FormImpl::Scale(int pixels) const {
    return MulDiv(pixels, application_.Dpi(), 96);
}

} // namespace toolkit::win32
