"""A private desktop with a screen reader on it, for the tests that listen
to what Orca says: a display (Xvfb) with a small window manager, a session
bus, the accessibility bus, speech-dispatcher speaking into ALSA's null
device, and Orca writing each utterance to its debug log. Everything it
starts lives in a folder of its own and ends with close(), also when the test
fails.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time


# Debian's own, which has the bindings Orca and the bus need.
PYTHON = "/usr/bin/python3"


class SessionError(Exception):
    pass


def _which(name):
    path = shutil.which(name)
    if not path:
        raise SessionError(name + " is not installed")
    return path


class OrcaSession:
    def __init__(self, work):
        self.work = work
        self.processes = []
        self.home = os.path.join(work, "home")
        self.runtime = os.path.join(work, "runtime")
        for folder in (self.home, self.runtime):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        self.log_path = os.path.join(work, "orca-debug.log")
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local", "state"),
            "LANG": "C.UTF-8",
            "NO_AT_BRIDGE": "0",
            "GTK_A11Y": "atspi",
        }
        for key in ("LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"):
            if key in os.environ:
                self.env[key] = os.environ[key]

    # Each in a process group of its own, so that what it starts in turn
    # (speech-dispatcher's synthesis module, Orca's helpers) ends with it.
    def _start(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def start(self):
        self._start_display()
        self._start_session_bus()
        self._start_accessibility_bus()
        self._start_window_manager()
        self._start_speech()
        self._start_orca()

    def _start_display(self):
        read, write = os.pipe()
        self._start([_which("Xvfb"), "-displayfd", str(write), "-screen", "0", "1024x768x24",
                     "-nolisten", "tcp"], pass_fds=[write])
        os.close(write)
        with os.fdopen(read) as displayfd:
            number = displayfd.readline().strip()
        if not number:
            raise SessionError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number

    def _start_session_bus(self):
        read, write = os.pipe()
        self._start([_which("dbus-daemon"), "--session", "--nofork", "--nopidfile",
                     "--print-address=" + str(write)], pass_fds=[write])
        os.close(write)
        with os.fdopen(read) as address:
            line = address.readline().strip()
        if not line:
            raise SessionError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = line

    def _gdbus_property(self, name):
        return subprocess.run(
            [PYTHON, "-c",
             "import sys\n"
             "from gi.repository import Gio, GLib\n"
             "bus = Gio.bus_get_sync(Gio.BusType.SESSION)\n"
             "bus.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.freedesktop.DBus.Properties',"
             " 'Set', GLib.Variant('(ssv)', ('org.a11y.Status', sys.argv[1],"
             " GLib.Variant('b', True))), None, Gio.DBusCallFlags.NONE, 5000)\n",
             name], env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True)

    def _start_accessibility_bus(self):
        launcher = "/usr/libexec/at-spi-bus-launcher"
        if not os.path.exists(launcher):
            raise SessionError(launcher + " is not installed (at-spi2-core)")
        self._start([launcher, "--launch-immediately"])
        # What a desktop sets when the user turns the screen reader on; the
        # programs ask it before they offer their accessibility at all.
        deadline = time.monotonic() + 15
        for name in ("IsEnabled", "ScreenReaderEnabled"):
            while True:
                done = self._gdbus_property(name)
                if done.returncode == 0:
                    break
                if time.monotonic() > deadline:
                    raise SessionError("the accessibility bus did not answer: " + done.stderr)
                time.sleep(0.2)

    def _start_window_manager(self):
        # Orca follows the window that has the keyboard, which without a
        # window manager no window is given.
        self._start([_which("openbox"), "--sm-disable"])
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            done = subprocess.run([_which("xprop"), "-root", "_NET_SUPPORTING_WM_CHECK"],
                                  env=self.env, capture_output=True, text=True)
            if "window id" in done.stdout:
                return
            time.sleep(0.1)
        raise SessionError("openbox did not start")

    def _start_speech(self):
        # With its default output (PulseAudio) and no sound server running,
        # speech-dispatcher locks up and takes Orca with it; ALSA's null
        # device takes the sound and plays it nowhere.
        config = os.path.join(self.work, "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", config, symlinks=False)
        with open(os.path.join(config, "speechd.conf"), "a") as conf:
            conf.write('\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                       'DefaultModule espeak-ng\n')
        socket = os.path.join(self.runtime, "speechd.sock")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self._start([_which("speech-dispatcher"), "--run-single", "--timeout", "0",
                     "--config-dir", config, "--socket-path", socket,
                     "--pid-file", os.path.join(self.runtime, "speechd.pid"),
                     "--log-dir", os.path.join(self.work, "speechd-log")])
        deadline = time.monotonic() + 15
        while not os.path.exists(socket):
            if time.monotonic() > deadline:
                raise SessionError("speech-dispatcher did not start")
            time.sleep(0.1)

    # Orca writes its debug log in blocks and refuses to start while another
    # Orca runs anywhere on the machine (other users' and other tests'
    # included); a copy of its launcher writes each line as it comes and
    # looks for none.
    def _orca_launcher(self):
        source = open(_which("orca")).read()
        launcher, buffered = re.subn(r"open\((\w+)\.debug_file, 'w'\)",
                                     r"open(\1.debug_file, 'w', buffering=1)", source)
        launcher, alone = re.subn(r"\n(\s*)if otherOrcas\(\):", r"\n\1if False:", launcher)
        if buffered != 1 or alone != 1:
            raise SessionError("this orca's launcher is not the one the test knows how to start")
        path = os.path.join(self.work, "orca-launcher.py")
        with open(path, "w") as out:
            out.write(launcher)
        return path

    def _start_orca(self):
        prefs = os.path.join(self.home, ".local", "share", "orca")
        os.makedirs(prefs, exist_ok=True)
        self.orca_output = open(os.path.join(self.work, "orca.out"), "w")
        self.orca = self._start([PYTHON, self._orca_launcher(), "--debug-file",
                                 self.log_path], stdout=self.orca_output,
                                stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 40
        while time.monotonic() < deadline:
            if self.orca.poll() is not None:
                raise SessionError("Orca ended at once with status %d: %s"
                                   % (self.orca.returncode, self.orca_says()))
            if "SPEECH OUTPUT" in self.log_text():
                return
            time.sleep(0.2)
        raise SessionError("Orca said nothing within 40 s: " + self.orca_says())

    def orca_says(self):
        self.orca_output.flush()
        with open(os.path.join(self.work, "orca.out"), errors="replace") as out:
            return out.read()[-2000:]

    def log_text(self):
        try:
            with open(self.log_path, errors="replace") as log:
                return log.read()
        except FileNotFoundError:
            return ""

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        deadline = time.monotonic() + 5
        for process in reversed(self.processes):
            try:
                process.wait(timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                pass
            # Whatever of its group is left, started by it and not ended
            # with it.
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
