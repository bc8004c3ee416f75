#include "ToolkitFixture.h"

#include <QCoreApplication>

namespace toolkittest {
namespace {

// The program's title is Qt's application name, which the desktop shows.
TEST(ToolkitRunTest, TheTitleIsTheApplicationsName) {
    auto app = testsupport::MakeApplication();
    app->SetTitle("Named");
    EXPECT_EQ(app->Title(), "Named");
    EXPECT_EQ(QCoreApplication::applicationName(), "Named");
}

} // namespace
} // namespace toolkittest
