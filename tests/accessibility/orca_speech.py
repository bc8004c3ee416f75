#!/usr/bin/python3
"""What a blind user hears: the installed wizard driven by keyboard with
Orca running, and what Orca speaks at each step (its debug log) compared
with the transcript in docs/screen-reader.md.

Starts its own display, window manager, session and accessibility buses,
speech-dispatcher and Orca (orca_session.py), and ends them all. Arguments:
the cmake command, the build folder, the source folder. With --print it
prints what was heard in the transcript's own form instead of comparing.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_session import OrcaSession, SessionError  # noqa: E402

CMAKE, BUILD, SOURCE = sys.argv[1:4]
PRINT = "--print" in sys.argv[4:]
TRANSCRIPT = os.path.join(SOURCE, "docs", "screen-reader.md")
HOME_PAGE = "http://www.example.com/"


# The transcript: "### " opens a step, "Keys: `...`" names the keys pressed
# (xdotool's names; "type:TEXT" types TEXT), and each "- " line is one
# utterance, in order; "- Orca N: " one that only Orca N says.
def orca_version():
    done = subprocess.run(["orca", "--version"], capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=30)
    found = re.search(r"(\d+)\.\d+", done.stdout + done.stderr)
    return found.group(1) if found else "unknown"


ORCA_VERSION = orca_version()



def read_transcript():
    steps = []
    with open(TRANSCRIPT) as transcript:
        for line in transcript:
            line = line.rstrip("\n")
            if line.startswith("### "):
                steps.append({"title": line[4:], "keys": [], "said": []})
            elif steps and line.startswith("Keys: "):
                steps[-1]["keys"] = re.findall(r"`([^`]+)`", line)
            elif steps and line.startswith("- "):
                said = re.match(r"- (?:Orca (\d+): )?(.*)", line)
                if said.group(1) in (None, ORCA_VERSION):
                    steps[-1]["said"].append(said.group(2))
    return steps


# Orca 43 (Debian 12) and 48 (Debian 13) put an utterance differently in
# their logs and name some roles differently; these are the same words to a
# listener.
ROLE_NAMES = [(r"\bpush button\b", "button"),
              # Orca 48 names the main window with its role or without it as
              # it comes back to it, by the order in which the window's events
              # reach it.
              (r"^Pricory frame$", "Pricory")]
UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)?\s*(?:\{|$)", re.S | re.M)


def cleaned(utterance):
    return " ".join(utterance.split()).rstrip(".").strip()


def normalised(utterance):
    text = cleaned(utterance)
    for pattern, name in ROLE_NAMES:
        text = re.sub(pattern, name, text)
    return text


# Orca echoes each key pressed by its name: that is Orca's, not the
# wizard's, and left out.
KEY_ECHOES = {"Tab": ["tab"], "space": ["space"], "Return": ["return"], "Escape": ["escape"],
              "F1": ["F1"], "Left": ["left"], "Right": ["right"], "alt": ["left alt", "alt"],
              "shift": ["left shift", "shift"], "ctrl": ["left control", "control"],
              "period": ["period", "dot"], "comma": ["comma"], "o": ["o"], "c": ["c"]}
CHARACTER_NAMES = {"/": ["slash", "/"], ":": ["colon", ":"], ".": ["dot", "period", "."]}
# Orca 48 says the character an access key with Shift makes.
SHIFTED = {"period": [">"], "comma": ["<"]}


def echoes(keys):
    said = set()
    for key in keys:
        if key.startswith("type:"):
            for character in key[5:]:
                said.update(CHARACTER_NAMES.get(character, [character]))
            said.update(KEY_ECHOES["shift"])  # for the characters that need it
            continue
        for part in key.split("+"):
            said.update(KEY_ECHOES.get(part, [part.lower()]))
            if "shift" in key.split("+"):
                said.update(SHIFTED.get(part, []))
    return said


def utterances(log):
    return [cleaned(u) for u in UTTERANCE.findall(log)]


class Listener:
    def __init__(self, session):
        self.session = session
        self.heard = 0

    def skip_all(self):
        self.heard = len(utterances(self.session.log_text()))

    # What Orca says after the keys, once it has been quiet a while: it
    # speaks within 0.2 to 1.5 s of a key here, slower on a loaded machine.
    # Until what is expected has been said (or the longest wait is over) a
    # quiet spell does not end the step: on a machine busy enough to make
    # Orca late, its words would otherwise count for the next step.
    def after(self, keys, expected=None, quiet=2.0, longest=15.0):
        for key in keys:
            if key.startswith("type:"):
                argv = ["xdotool", "type", "--delay", "60", key[5:]]
            else:
                argv = ["xdotool", "key", key]
            subprocess.run(argv, env=self.session.env, check=True)
            time.sleep(0.3)
        ignored = echoes(keys)

        def new_words():
            said = utterances(self.session.log_text())
            return said, [u for u in said[self.heard:] if u and normalised(u) not in ignored]

        start = last_change = time.monotonic()
        count = len(new_words()[0])
        while time.monotonic() - start < longest:
            time.sleep(0.1)
            said, new = new_words()
            if len(said) != count:
                count, last_change = len(said), time.monotonic()
            if time.monotonic() - last_change >= quiet and (
                    expected is None or same_words(new, expected)):
                break
        said, new = new_words()
        self.heard = len(said)
        return new


# Where one Orca says in one utterance what the other says in two, the
# words are the same.
def same_words(said, expected):
    return (" ".join(normalised(u) for u in said) ==
            " ".join(normalised(u) for u in expected))


def main():
    steps = read_transcript()
    if not steps:
        sys.exit("no steps in " + TRANSCRIPT)
    work = tempfile.mkdtemp(prefix="pricory-orca.")
    prefix = os.path.join(work, "installed")
    subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    session = OrcaSession(work)
    failures = []
    heard = []
    program = None
    try:
        try:
            session.start()
        except SessionError as error:
            sys.exit("Orca could not be started: %s (its folder: %s)" % (error, work))
        listener = Listener(session)
        listener.skip_all()  # Orca's own greeting
        env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = subprocess.Popen([os.path.join(prefix, "bin", "pricory")], env=env,
                                   stdin=subprocess.DEVNULL,
                                   stdout=open(os.path.join(work, "pricory.out"), "w"),
                                   stderr=subprocess.STDOUT, start_new_session=True)
        session.processes.append(program)
        for step in steps:
            said = listener.after(step["keys"], expected=None if PRINT else step["said"],
                                  longest=25.0 if not step["keys"] else 15.0)
            heard.append((step, said))
            if not PRINT and not same_words(said, step["said"]):
                failures.append(step["title"])
                print("FAIL: %s (keys %s)\n  heard:\n    %s\n  expected:\n    %s"
                      % (step["title"], " ".join(step["keys"]) or "none",
                         "\n    ".join(said) or "(nothing)",
                         "\n    ".join(step["said"]) or "(nothing)"), flush=True)
            if step["title"].startswith("Ctrl+C") and not PRINT:
                failures += check_clipboard(session, prefix)
        try:
            status = program.wait(timeout=15)
            if status != 0:
                failures.append("the program ended with status %d" % status)
        except subprocess.TimeoutExpired:
            failures.append("the program did not end on Close")
    finally:
        session.close()
    for step, said in heard:
        print("### " + step["title"])
        print("Keys: " + ", ".join("`%s`" % k for k in step["keys"]))
        for utterance in said:
            print("- " + utterance)
        print()
    if failures:
        print("FAILED with Orca %s: %s (Orca's log: %s)"
              % (ORCA_VERSION, "; ".join(failures), session.log_path))
        sys.exit(1)
    if not PRINT:
        print("Orca %s said what the transcript says, step by step" % ORCA_VERSION)


# Ctrl+C in the code box copies the code itself, as pricory-code makes it
# for the same entries.
def check_clipboard(session, prefix):
    copied = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=session.env,
                            capture_output=True, timeout=10).stdout
    code = subprocess.run([os.path.join(prefix, "bin", "pricory-code"), "--compact", "--custom",
                           "--home", HOME_PAGE], env=session.env, capture_output=True,
                          timeout=10).stdout
    if not code or copied != code:
        print("FAIL: Ctrl+C copied %d bytes, not the %d of the code" % (len(copied), len(code)))
        return ["Ctrl+C copies the code"]
    return []


main()
