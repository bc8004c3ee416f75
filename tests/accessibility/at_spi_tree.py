#!/usr/bin/python3
"""What a screen reader meets in the installed wizard: its windows and
controls as AT-SPI shows them from outside the program (role, name and
description of each), and where the keyboard goes after Next and Back.

Run inside a D-Bus session of its own (dbus-run-session); starts its own
display, accessibility bus and installation. Arguments: the cmake command,
the build folder.
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

CMAKE, BUILD = sys.argv[1], sys.argv[2]
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def wait_for(condition, what, seconds=15.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = condition()
        except Exception:  # the tree changes under us while windows open
            found = None
        if found:
            return found
        time.sleep(0.1)
    fail("timed out waiting for " + what)
    return None


def start_display():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=[write],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as displayfd:
        number = displayfd.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number


# at-spi2-core 2.56 (Debian 13) calls a push button "button"; earlier ones
# (Debian 12) "push button". Both are the same role to a reader.
ROLE_NAMES = {"button": "push button"}


def role_of(acc):
    name = acc.getRoleName()
    return ROLE_NAMES.get(name, name)


# Every node a reader meets, by depth; the unnamed fillers and scroll bars
# Qt puts between them say nothing and are left out.
def tree(acc, depth=0):
    role = role_of(acc)
    lines = []
    if not (role in ("filler", "scroll bar", "layered pane") and not acc.name):
        line = "  " * depth + role + ": " + acc.name
        if acc.description:
            line += "  [" + acc.description + "]"
        lines.append(line)
        depth += 1
    for i in range(acc.childCount):
        lines += tree(acc.getChildAtIndex(i), depth)
    return lines


seen = []


def compare(what, got, expected):
    seen.append((what, got))
    if got != expected:
        fail(what + " differs:\n  got:\n    " + "\n    ".join(got) +
             "\n  expected:\n    " + "\n    ".join(expected))


def find(acc, role, name):
    if role_of(acc) == role and acc.name == name:
        return acc
    for i in range(acc.childCount):
        found = find(acc.getChildAtIndex(i), role, name)
        if found:
            return found
    return None


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


# By name only: a window of the wrong role is found, and its tree tells.
def window(app, name):
    return wait_for(lambda: next((w for w in windows(app) if w.name == name), None),
                    "the window " + repr(name))


def press(app, name):
    button = wait_for(lambda: find(app, "push button", name), "button " + repr(name))
    if button:
        button.queryAction().doAction(0)


def focused(acc):
    if acc.getState().contains(pyatspi.STATE_FOCUSED):
        return acc
    for i in range(acc.childCount):
        found = focused(acc.getChildAtIndex(i))
        if found:
            return found
    return None


def expect_focus(app, role, name, when):
    got = wait_for(lambda: (lambda f: f if f and role_of(f) == role and f.name == name
                            else None)(focused(app)), role + " " + repr(name) + " focused " + when)
    if not got:
        f = focused(app)
        print("  the focus is on", role_of(f) + ": " + f.name if f else "nothing")


STYLE = "Style of Comparsion Shopper (Click the Show in Browser button for details):"
# Told as the description of the window and of its first page's group
# while the window first opens (readers tell one or the other): what a
# newcomer needs of the page, and not the promotion.
INTRODUCTION = ("Our comparison shopper makes it easy for visitors to your website to find the "
                "best values on a wide variety of products, including books, music, electronics, "
                "computer hardware and software, and much more. You can customize the comparison "
                "shopper so it appears to be an integral part of your website--with your site's "
                "name, links to your home page, and even your logo.")
PARTNERS_TEXT = ("If your website gets at least 250,000 page views per month, please contact "
                 "us at partners@gleanix.com to find out how you can earn cash by placing our "
                 "comparison shopper on your site.")
LABEL8 = "label: " + PARTNERS_TEXT
MAIN_WINDOW = [
    "frame: Pricory  [" + INTRODUCTION + "]",
    "  panel: Build Your Comparison Shopper  [" + INTRODUCTION + "]",
    "    label: Our comparison shopper makes it easy for visitors to your website to find the "
    "best values on a wide variety of products, including books, music, electronics, computer "
    "hardware and software, and much more. ",
    "    label: You can customize the comparison shopper so it appears to be an integral part of "
    "your website--with your site's name, links to your home page, and even your logo.",
    "    label: A Comparison shopping service adds interest and value to your website -- giving "
    "your visitors a reason to return again and again!",
    "    label: " + STYLE,
    # The question is their group's name (checked below), not said twice.
    "    radio button: Compact",
    "    radio button: Full",
    "    push button: Show in Browser",
    "    check box: I want to create a custom comparison shopper",
    "    label: Title for your Comparison Shopper ",
    "    label: Your Home Page URL",
    "    text: Title for your Comparison Shopper",
    "    text: Your Home Page URL",
    "    label: (Suggested Size: 180x180 pixels)",
    "    label: URL for your custom logo (Optional)",
    "    text: URL for your custom logo (Optional)",
    "    panel: Have a high traffic site? Want to earn additional revenue?  [" + PARTNERS_TEXT +
    "]",
    "      label: Have a high traffic site? Want to earn additional revenue?",
    "      " + LABEL8,
    "  panel: Code to Place on Your Website",
    "    label: The code for your comparison shopper is shown below. Simply copy this code to "
    "your home page teh Copy button below makes .",
    "    label: this easy.",
    "    text: Code to Place on Your Website",
    "    push button: Copy",
    "  panel: ",
    "    label: Pricory, a Gleanix service",
    "    label: http://www.gleanix.com/",
    "    push button: Help",
    "    push button: Options",
    "    push button: Close",
    "    push button: < Back",
    "    push button: Next >",
]
OPTIONS_DIALOG = [
    "dialog: Options",
    "  panel: ",
    "    label: Path to your Browser",
    "    text: Path to your Browser",
    "    push button: Browse...",
    "  push button: Ok",
    "  push button: Cancel",
    "  push button: Help",
]


def main():
    work = tempfile.mkdtemp(prefix="pricory-at-spi.")
    prefix = os.path.join(work, "installed")
    subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    xvfb, display = start_display()
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"), QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("WAYLAND_DISPLAY", None)
    os.environ.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime)
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    program = None
    try:
        program = subprocess.Popen([os.path.join(prefix, "bin", "pricory")], env=env)
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for(lambda: next((a for a in (desktop.getChildAtIndex(i)
                                                 for i in range(desktop.childCount))
                                     if a and a.name == "Pricory"), None), "the program on the bus")
        if not app:
            return
        main_window = window(app, "Pricory")
        if not main_window:
            return
        compare("the main window", tree(main_window), MAIN_WINDOW)
        # A reader names a radio button's group after its first label.
        for radio in ("Compact", "Full"):
            labels = [r.getTarget(0) for r in find(main_window, "radio button", radio)
                      .getRelationSet() if r.getRelationType() == pyatspi.RELATION_LABELLED_BY]
            if not labels or labels[0].name != STYLE:
                fail("the %s button's group is %r, not the style question"
                     % (radio, [label.name for label in labels]))
        # The promotion's text is the panel's, not loose text a reader reads
        # out each time it announces the page.
        contact = find(main_window, "label", PARTNERS_TEXT)
        if not contact or not contact.getRelationSet():
            fail("the promotion's text is tied to nothing")

        find(main_window, "check box", "I want to create a custom comparison shopper") \
            .queryAction().doAction(0)
        press(app, "Next >")
        box = wait_for(lambda: next((w for w in windows(app)
                                     if role_of(w) in ("alert", "dialog")
                                     and w.name == "Pricory"), None), "the message box")
        if box:
            lines = tree(box)
            seen.append(("the message box", lines))
            # The box's text as a label, its icon and its one button.
            for line in ("label: You must enter your home page URL.", "push button: OK"):
                if not any(got.strip() == line for got in lines):
                    fail("the message box has no '" + line + "': " + repr(lines))
            if lines[0] not in ("alert: Pricory", "dialog: Pricory"):
                fail("the message box is a " + lines[0])
            press(box, "OK")
        expect_focus(app, "text", "Your Home Page URL", "after the warning")

        text = find(main_window, "text", "Your Home Page URL").queryEditableText()
        text.setTextContents("http://www.example.com/")
        find(main_window, "text", "Title for your Comparison Shopper").queryEditableText() \
            .setTextContents("Joe's")
        press(app, "Next >")
        expect_focus(app, "text", "Code to Place on Your Website", "after Next")
        press(app, "< Back")
        # A reader's press moves no keyboard: it goes back to the box it was in.
        expect_focus(app, "text", "Your Home Page URL", "after Back")

        press(app, "Options")
        options = window(app, "Options")
        if options:
            compare("the Options dialog", tree(options), OPTIONS_DIALOG)
            press(options, "Help")
            viewer = window(app, "Pricory Help - Options: choosing your browser")
            if viewer:
                compare("the help viewer", tree(viewer),
                        ["dialog: Pricory Help - Options: choosing your browser",
                         "  panel: ", "    push button: Close",
                         "  text: Options: choosing your browser"])
                press(viewer, "Close")
            press(options, "Cancel")
        press(app, "Close")
        try:
            status = program.wait(timeout=15)
            if status != 0:
                fail("the program ended with status %d" % status)
        except subprocess.TimeoutExpired:
            fail("the program did not end on Close")
    finally:
        if program and program.poll() is None:
            program.kill()
        bus.terminate()
        xvfb.terminate()


main()
for what, lines in seen:
    print("== " + what + "\n" + "\n".join(lines))
if failures:
    sys.exit(1)
print("the tree is as expected")
