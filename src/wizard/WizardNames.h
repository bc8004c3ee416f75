#pragma once

// The names the wizard window and its controls go by: the form description gives them,
// the code finds the controls by them, and so do the tests.
namespace wizard::names {

inline constexpr const char* Window = "WizardWindow";
// The two pages.
inline constexpr const char* Pages = "Pages";
// The first page: the style and the entries.
inline constexpr const char* PageStyle = "PageStyle";
inline constexpr const char* GroupBuild = "GroupBuild";
inline constexpr const char* LabelIntro = "LabelIntro";
inline constexpr const char* LabelCustomize = "LabelCustomize";
inline constexpr const char* LabelValue = "LabelValue";
// Describes the two style buttons to a screen reader.
inline constexpr const char* LabelStyle = "LabelStyle";
inline constexpr const char* RadioShopCompact = "RadioShopCompact";
inline constexpr const char* RadioShopFull = "RadioShopFull";
inline constexpr const char* ButtonShowShop = "ButtonShowShop";
inline constexpr const char* CheckWantCustom = "CheckWantCustom";
inline constexpr const char* LabelShopTitle = "LabelShopTitle";
inline constexpr const char* LabelShopURL = "LabelShopURL";
inline constexpr const char* EditShopTitle = "EditShopTitle";
inline constexpr const char* EditShopURL = "EditShopURL";
inline constexpr const char* LabelLogoSize = "LabelLogoSize";
inline constexpr const char* LabelLogo = "LabelLogo";
inline constexpr const char* EditLogo = "EditLogo";
// The offer to sites with many visitors.
inline constexpr const char* PanelPartners = "PanelPartners";
inline constexpr const char* LabelPartners = "LabelPartners";
inline constexpr const char* LabelPartnersContact = "LabelPartnersContact";
// The second page: the code.
inline constexpr const char* PageCode = "PageCode";
inline constexpr const char* GroupCode = "GroupCode";
inline constexpr const char* LabelCodeHowTo = "LabelCodeHowTo";
inline constexpr const char* LabelCodeHowToEnd = "LabelCodeHowToEnd";
inline constexpr const char* MemoShopCode = "MemoShopCode";
inline constexpr const char* ButtonCopy = "ButtonCopy";
// The strip at the bottom.
inline constexpr const char* PanelButtons = "PanelButtons";
inline constexpr const char* LabelPublisher = "LabelPublisher";
inline constexpr const char* LabelServiceURL = "LabelServiceURL";
inline constexpr const char* ButtonHelp = "ButtonHelp";
inline constexpr const char* ButtonOptions = "ButtonOptions";
inline constexpr const char* ButtonClose = "ButtonClose";
inline constexpr const char* ButtonBack = "ButtonBack";
inline constexpr const char* ButtonNext = "ButtonNext";

} // namespace wizard::names
