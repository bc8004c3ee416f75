// One long session of the wizard on the offscreen platform: what a user does
// over a working day, many times over. Prints memory, descriptors, threads and
// child processes before and after each phase, so that a leak shows as growth.
#include "adfolder/AdFolderFiles.h"
#include "browser/BrowserPath.h"
#include "options/OptionsDialog.h"
#include "settings/Settings.h"
#include "support/Processes.h"
#include "toolkit/Toolkit.h"
#include "wizard/WizardWindow.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int NextBackRounds = 10000;
constexpr int ShowShopPresses = 1000;
constexpr int OptionsOpenings = 1000;

long StatusField(const char* name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string{name} + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

long OpenDescriptors() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1; // the one the listing itself holds open
}

// Children not yet reaped count too: a zombie still names us as its parent.
long ChildProcesses() {
    return static_cast<long>(testsupport::ChildrenOfThisProcess().size());
}

struct Snapshot {
    long rssKb = StatusField("VmRSS");
    long descriptors = OpenDescriptors();
    long threads = StatusField("Threads");
    long children = ChildProcesses();
};

void Print(const char* when, const Snapshot& s) {
    std::printf("%-28s VmRSS %7ld kB  fds %3ld  threads %3ld  children %3ld\n", when, s.rssKb,
                s.descriptors, s.threads, s.children);
}

template <typename Work> double Phase(const char* name, Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    QCoreApplication::processEvents();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Snapshot after;
    std::printf("%-28s %.2f s\n", name, seconds);
    Print("  after", after);
    return seconds;
}

// The launchers end at once; their waiters reap them soon after.
void WaitForChildren(long atMost) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ChildProcesses() > atMost && std::chrono::steady_clock::now() < deadline) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    QCoreApplication::processEvents();
}

// The offscreen platform says once per dialog that it cannot raise windows;
// counted instead of printed, anything else passes.
// A message handler takes no data of its own, hence the one static.
struct Notices {
    int raise = 0;
    QtMessageHandler next = nullptr;
};
Notices& QtNotices() {
    static Notices notices;
    return notices;
}
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains("does not support raise()")) {
        ++QtNotices().raise;
        return;
    }
    QtNotices().next(type, context, message);
}

void Write(const fs::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "pricory-longrun-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no temporary folder");
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    [[nodiscard]] const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

int main(int argc, char** argv) {
    // Not overwritten: the same run can be watched on a real display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QtNotices().next = qInstallMessageHandler(QuietHandler);
    const TempFolder temp;
    const fs::path home = temp.path() / "home";
    const fs::path bin = temp.path() / "bin";
    const fs::path main = temp.path() / "main";
    fs::create_directories(home / "config/pricory");
    fs::create_directories(bin);
    fs::create_directories(main);
    fs::create_directories(temp.path() / "defaults");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    // The launcher Show in Browser starts: one that leaves at once.
    // It notes each start, so the run can tell that this one was started.
    Write(bin / "navrun", "#!/bin/sh\necho >>\"$0.log\"\nexit 0\n");
    fs::permissions(bin / "navrun", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    ::setenv("PATH", (bin.string() + ":" + (oldPath ? oldPath : "/usr/bin:/bin")).c_str(), 1);

    Write(main / "sa.dat", "<html>ad page</html>");
    Write(main / "b.dat", std::string("GIF89a\0\x01", 8));
    Write(main / "shopper.htm", "<html>two styles</html>");
    Write(home / "config/pricory/pricory.ini", "[Settings]\r\nmain dir=" + main.string() + "/\r\n");

    const platform::ProfileFiles profiles{
        {(home / "config/pricory").string(), (temp.path() / "defaults").string()}};
    adfolder::SystemAdFolderFiles adFolder;
    std::unique_ptr<toolkit::Application> application = toolkit::CreateApplication(argc, argv);
    application->SetTitle("Pricory");
    application->SetHelpHandler([](const std::string&, int) {});
    wizard::WizardWindow mainWindow(*application, profiles, adFolder);
    options::OptionsDialog& optionsDialog = mainWindow.Options();
    if (settings::MainDir != main.string() + "/") {
        std::cerr << "main dir not read from the settings: \"" << settings::MainDir << "\"\n";
        return 1;
    }
    mainWindow.Window.Show();
    QCoreApplication::processEvents();

    mainWindow.CheckWantCustom.SetChecked(true);
    mainWindow.EditShopTitle.SetText("My \"Best\" Shop");
    mainWindow.EditShopURL.SetText("http://www.example.com/");
    mainWindow.EditLogo.SetText("http://www.example.com/logo.gif");

    const Snapshot cold;
    Print("cold", cold);
    // What is made once, on first use (GIO's workers and its connection to the
    // desktop, the dialog's native parts), is not growth; a few of each first.
    for (int i = 0; i < 20; ++i) {
        mainWindow.ButtonNextClick();
        mainWindow.ButtonBackClick();
    }
    browser::BrowserPath = (bin / "fake-browser").string();
    for (int i = 0; i < 5; ++i)
        mainWindow.ButtonShowShopClick();
    for (int i = 0; i < 5; ++i) {
        QTimer::singleShot(
            0, [&] { optionsDialog.Window.SetModalResult(toolkit::ModalResultCancel); });
        (void)optionsDialog.ShowModal();
    }
    WaitForChildren(cold.children);
    const Snapshot start;
    Print("start (after warm-up)", start);
    double total = 0;

    total += Phase("Next and Back x10000", [&] {
        for (int i = 0; i < NextBackRounds; ++i) {
            mainWindow.ButtonNextClick();
            mainWindow.ButtonBackClick();
            if (i % 100 == 0)
                QCoreApplication::processEvents();
        }
    });
    if (!fs::exists(home / "data/pricory/shopad/shopperad.htm")) {
        std::cerr << "the custom shopper made no ad folder\n";
        return 1;
    }

    total += Phase("Show in Browser x1000", [&] {
        for (int i = 0; i < ShowShopPresses; ++i) {
            mainWindow.ButtonShowShopClick();
            if (i % 50 == 0)
                QCoreApplication::processEvents();
        }
    });

    WaitForChildren(start.children);
    std::ifstream launches(bin / "navrun.log");
    const long started = std::count(std::istreambuf_iterator<char>(launches),
                                    std::istreambuf_iterator<char>(), '\n');
    if (started != ShowShopPresses + 5) {
        std::cerr << "the launcher in PATH started " << started << " times, not "
                  << ShowShopPresses + 5 << " (is a real navrun beside this program?)\n";
        return 1;
    }

    int cancelled = 0;
    total += Phase("Options dialog x1000", [&] {
        for (int i = 0; i < OptionsOpenings; ++i) {
            QTimer::singleShot(
                0, [&] { optionsDialog.Window.SetModalResult(toolkit::ModalResultCancel); });
            if (optionsDialog.ShowModal() == toolkit::ModalResultCancel)
                ++cancelled;
        }
    });
    if (cancelled != OptionsOpenings) {
        std::cerr << "only " << cancelled << " of " << OptionsOpenings
                  << " openings ended with Cancel\n";
        return 1;
    }

    WaitForChildren(start.children);

    const Snapshot end;
    Print("end", end);
    // Qt keeps idle workers of its global pool (threads "Thread (pooled)",
    // one eventfd each) for 30 s, up to one per processor; they are Qt's
    // cache, not ours, and letting them go shows what would be left over.
    QThreadPool::globalInstance()->waitForDone();
    const Snapshot released;
    Print("end, Qt's pool released", released);
    std::printf("total %.2f s (%d notices that the platform cannot raise a window)\n", total,
                QtNotices().raise);
    const auto growth = [](const char* what, const Snapshot& from, const Snapshot& to) {
        std::printf("%-36s VmRSS %+ld kB  fds %+ld  threads %+ld  children %+ld\n", what,
                    to.rssKb - from.rssKb, to.descriptors - from.descriptors,
                    to.threads - from.threads, to.children - from.children);
    };
    growth("growth since cold start:", cold, end);
    growth("growth over the run:", start, end);
    growth("over the run, Qt's pool released:", start, released);
    browser::BrowserPath.clear();
    return 0;
}
