#!/usr/bin/python3
"""Scripted switch console for the tests: an IE3300-like IOS CLI on a tty.

Run with the standard library only (/usr/bin/python3). See README.md in this folder for the
scenario format, the transcript format and the control lines read from stdin.
"""

import argparse
import collections
import json
import os
import re
import select
import sys
import termios
import time
import tty

MORE = b" --More-- "
MORE_ERASE = b"\b" * len(MORE) + b" " * len(MORE) + b"\b" * len(MORE)


def now_ms():
    return time.monotonic() * 1000.0


# --------------------------------------------------------------------------------------------
# Transcript: one line per chunk, "<monotonic ms> rx|tx <hex>", flushed at once so a test can
# read it while the console runs.

class Transcript:
    def __init__(self, path):
        self.f = open(path, "w", buffering=1) if path else None

    def log(self, direction, data):
        if self.f and data:
            self.f.write("%.3f %s %s\n" % (now_ms(), direction, data.hex()))


# --------------------------------------------------------------------------------------------
# Output: everything the console prints goes through this queue, so it can be paced and so
# input that arrives meanwhile waits (type-ahead).

class Output:
    def __init__(self, fd, transcript):
        self.fd = fd
        self.transcript = transcript
        # each item: [bytes, byte delay s, started at or None, pause s, next byte due at]
        self.items = collections.deque()
        self.default_delay = 0.0
        # Deliberate gaps (5 ms and more) hold across items too: characters echoed one at a
        # time are separate items.
        self.gap_until = 0.0

    def push(self, data, delay=None):
        if not data:
            return
        d = self.default_delay if delay is None else delay
        last = self.items[-1] if self.items else None
        if last and last[1] == d and last[2] is None and last[3] == 0:
            last[0] += data
        else:
            self.items.append([bytearray(data), d, None, 0, 0])

    def pause(self, ms):
        self.items.append([bytearray(), 0.0, None, ms / 1000.0, 0])

    def busy(self):
        return bool(self.items)

    def timeout(self):
        """Seconds until the next write is due (0 for now), None when idle."""
        if not self.items:
            return None
        data, delay, started, pause, next_due = self.items[0]
        if started is None or (delay <= 0 and not pause):
            return 0
        if pause:
            return max(0.0, started + pause - time.monotonic())
        return max(0.0, next_due - time.monotonic())

    def pump(self):
        while self.items:
            item = self.items[0]
            data, delay, started, pause, next_due = item
            t = time.monotonic()
            if started is None:
                item[2] = started = t
                item[4] = next_due = max(t, self.gap_until) if delay >= 0.005 else t
            if pause:
                if t < started + pause:
                    return
                self.items.popleft()
                continue
            if delay > 0:
                if t < next_due:
                    return
                # Never faster than the line: a late wake-up sends what the line would have
                # sent meanwhile, but deliberate gaps (5 ms and more) stay one byte each.
                n = 1 if delay >= 0.005 else 1 + int((t - next_due) / delay)
                n = min(len(data), n)
            else:
                n = len(data)
            try:
                written = os.write(self.fd, bytes(data[:n]))
            except BlockingIOError:
                return
            self.transcript.log("tx", bytes(data[:written]))
            del data[:written]
            if delay >= 0.005:
                item[4] = self.gap_until = time.monotonic() + delay
            else:
                item[4] = next_due + written * delay
            if not data:
                self.items.popleft()
                continue
            if delay > 0 or written < n:
                return


# --------------------------------------------------------------------------------------------
# Scenario: JSON with optional inheritance; command outputs are text files in the scenario
# folders (the scenario's own folder first, then those it inherits from).

class Scenario:
    def __init__(self, path):
        self.dirs = []
        self.data = self._load(os.path.abspath(path), set())

    def _load(self, path, seen):
        if path in seen:
            raise SystemExit("switchsim: scenario inherits from itself: " + path)
        seen.add(path)
        with open(os.path.join(path, "scenario.json"), encoding="utf-8") as f:
            data = json.load(f)
        self.dirs.append(path)
        parent = data.get("inherits")
        if parent:
            base = self._load(os.path.normpath(os.path.join(path, "..", parent)), seen)
            commands = dict(base.get("commands", {}))
            commands.update(data.get("commands", {}))
            base.update(data)
            base["commands"] = commands
            data = base
        return data

    def get(self, key, default=None):
        return self.data.get(key, default)

    def text_file(self, name):
        for d in self.dirs:
            p = os.path.join(d, name)
            if os.path.exists(p):
                with open(p, encoding="utf-8") as f:
                    return f.read()
        raise SystemExit("switchsim: output file not found: " + name)


# --------------------------------------------------------------------------------------------
# Command matching with IOS abbreviations: each typed word is a prefix of the keyword.

class Cand:
    def __init__(self, words, entry, privileged=False, builtin=None):
        self.words = words
        self.entry = entry
        self.privileged = privileged
        self.builtin = builtin


def normalise_config(line):
    return " ".join(line.split()).lower()


def tokenize(line):
    return [(m.group(0), m.start()) for m in re.finditer(r"\S+", line)]


def match(tokens, cands):
    """('ok', cand, args) | ('invalid', offset) | ('incomplete',) | ('ambiguous',)"""
    alive = list(cands)
    args = []
    for i, (w, off) in enumerate(tokens):
        nxt = []
        for c in alive:
            if i >= len(c.words):
                continue
            k = c.words[i]
            if k == "<rest>":
                return ("ok", c, [t for t, _ in tokens[i:]])
            if k == "<word>" or (k == "<num>" and w.isdigit()) or k.lower().startswith(w.lower()):
                nxt.append(c)
        if not nxt:
            return ("invalid", off)
        exact = [c for c in nxt if c.words[i].lower() == w.lower()]
        if exact:
            nxt = exact
        else:
            keywords = {c.words[i].lower() for c in nxt if not c.words[i].startswith("<")}
            if len(keywords) > 1:
                return ("ambiguous",)
        if any(c.words[i].startswith("<") for c in nxt):
            args.append(w)
        alive = nxt
    done = [c for c in alive if len(c.words) == len(tokens) or
            (len(c.words) == len(tokens) + 1 and c.words[-1] == "<rest>")]
    if not done:
        return ("incomplete",)
    return ("ok", done[0], args)


# --------------------------------------------------------------------------------------------
# The CLI state machine. feed() takes one input byte; it is only called while no output is
# pending, which is what makes typed-ahead input wait for the end of the current output.

EXEC_SUBMODES = {
    "interface": "config-if",
    "vlan": "config-vlan",
    "line": "config-line",
    "router": "config-router",
}


class Cli:
    def __init__(self, scenario, out, page_length):
        self.sc = scenario
        self.out = out
        self.hostname = scenario.get("hostname", "Switch")
        self.page_length_default = page_length
        self.login = scenario.get("login")
        self.enable_secret = scenario.get("enable_secret")
        self.enable_denied = bool(scenario.get("enable_denied", False))
        self.enable_attempts = int(scenario.get("enable_attempts", 3))
        self.banner_motd = scenario.get("banner_motd")
        self.banner_login = scenario.get("banner_login")
        self.delays = scenario.get("byte_delay_ms", {})
        self.username_prompt = scenario.get("username_prompt", "Username: ")
        self.password_prompt = scenario.get("password_prompt", "Password: ")
        self.state = "idle"
        self.line = bytearray()
        self.last_cr = False
        self.pending = []          # lines still to print for paged output
        self.after_output = None   # callable run when paged output is done
        self.steps = []            # questions of an interactive command still to ask
        self.attempts = 0
        self.username = ""
        self.banner_delim = None
        self.banner_kind = "motd"
        self.banner_lines = []
        self.after_action = None
        self.paged = False
        self._last_line = ""
        self.entry_delay = None    # byte gap of the running command's output, if it has one
        self.configured = set()    # configuration lines taken so far, normalised
        # The running configuration differs from the saved one (changed, or the saved one
        # erased); a reload then asks whether to save it first.
        self.unsaved = False
        self.save_question = scenario.get("save_question", "ask")
        self.entry_effect = None   # "save" or "erase", once the running entry has gone through
        self._reset_session()
        start = scenario.get("start", "idle")
        if start in ("prompt", "privileged"):
            self.state = "line"    # a session already running: the next Enter prints a prompt
            if start == "privileged":
                self.mode = "priv"

    # -- output helpers ------------------------------------------------------------------
    def _delay(self, kind):
        ms = self.delays.get(kind)
        if kind == "output" and self.entry_delay is not None:
            ms = self.entry_delay
        elif kind == "echo" and ms is None:
            ms = self.delays.get("output")
        return None if ms is None else ms / 1000.0

    def w(self, data, kind="output"):
        if isinstance(data, str):
            data = data.encode("utf-8")
        self.out.push(data, self._delay(kind))

    def text(self, s, kind="output"):
        """Multi-line text with \\n line ends, sent with \\r\\n."""
        s = s.replace("@HOSTNAME@", self.hostname).replace("\r\n", "\n")
        self.w(s.replace("\n", "\r\n"), kind)

    def prompt(self):
        suffix = {"user": ">", "priv": "#"}.get(self.mode)
        if suffix is None:
            suffix = "(%s)#" % self.mode
        self.entry_delay = None
        self.w(self.hostname + suffix, "prompt")
        self.state = "line"
        self.line = bytearray()

    # -- session -------------------------------------------------------------------------
    def _reset_session(self):
        self.mode = "user"
        self.page_length = self.page_length_default
        self.attempts = 0

    def _start_session(self):
        self._reset_session()
        self.w("\r\n")
        if self.banner_motd:
            self.text(self.banner_motd.rstrip("\n") + "\n")
        if self.banner_login:
            self.text(self.banner_login.rstrip("\n") + "\n")
        if self.login:
            self.text("\nUser Access Verification\n\n")
            self._ask_login()
        else:
            self.prompt()

    def _ask_login(self):
        if self.login.get("mode", "local") == "local":
            self.w(self.username_prompt, "login")
            self.state = "username"
        else:
            self.w(self.password_prompt, "login")
            self.state = "login_password"
        self.line = bytearray()

    def _end_session(self):
        self.text("\n\n%s con0 is now available\n\n\n\n\n\nPress RETURN to get started.\n\n" % self.hostname)
        self.state = "idle"

    # -- byte input ----------------------------------------------------------------------
    def feed(self, b):
        is_enter = b in (0x0d, 0x0a)
        if b == 0x0a and self.last_cr:
            self.last_cr = False
            return                       # the LF of a CR LF pair
        self.last_cr = b == 0x0d
        st = self.state
        if st == "idle":
            if is_enter:
                self._start_session()
        elif st == "more":
            self._more_answer(b)
        elif st == "hung":
            pass
        elif st in ("username", "line", "banner", "ask_line"):
            self._edit(b, echo=True)
        elif st in ("login_password", "enable_password"):
            self._edit(b, echo=False)
        elif st == "ask_key":
            self._answer_step("y" if is_enter else chr(b))

    def _edit(self, b, echo):
        if b in (0x0d, 0x0a):
            if echo or self.state in ("login_password", "enable_password"):
                self.w("\r\n")
            text = self.line.decode("latin-1")
            self.line = bytearray()
            self._enter(text)
        elif b in (0x08, 0x7F):
            if self.line:
                self.line.pop()
                if echo:
                    self.w(b"\b \b", "echo")
        elif b == 0x15:                  # ^U
            if echo and self.line:
                self.w(b"\b \b" * len(self.line))
            self.line = bytearray()
        elif b in (0x1A, 0x03) and self.state == "line":   # ^Z, ^C
            self.w("^Z\r\n" if b == 0x1A else "^C\r\n")
            if self.mode not in ("user", "priv"):
                self.mode = "priv"
            self.prompt()
        elif 0x20 <= b < 0x7F or b >= 0x80:
            self.line.append(b)
            if echo:
                self.w(bytes([b]), "echo")

    def _enter(self, text):
        st = self.state
        if st == "username":
            self.username = text
            self.w(self.password_prompt, "login")
            self.state = "login_password"
        elif st == "login_password":
            self._check_login(text)
        elif st == "enable_password":
            self._check_enable(text)
        elif st == "banner":
            self._banner_line(text)
        elif st == "ask_line":
            self._answer_step(text)
        else:
            self._command(text)

    # -- login and enable ----------------------------------------------------------------
    def _check_login(self, password):
        lg = self.login
        local = lg.get("mode", "local") == "local"
        ok = password == lg.get("password") and (not local or self.username == lg.get("username"))
        if ok:
            self.attempts = 0
            self.mode = "priv" if lg.get("privilege", 1) >= 15 else "user"
            self.w("\r\n")
            self.prompt()
            return
        self.attempts += 1
        if local:
            self.text("% Login invalid\n\n")
            self._ask_login()
        elif self.attempts >= 3:
            self.text("% Bad passwords\n")
            self._end_session()
        else:
            self._ask_login()

    def _check_enable(self, password):
        if self.enable_denied:
            self.text("% Access denied\n\n")
            self.prompt()
        elif password == self.enable_secret:
            self.mode = "priv"
            self.prompt()
        else:
            self.attempts += 1
            if self.attempts >= self.enable_attempts:
                self.text("% Bad secrets\n\n")
                self.prompt()
            else:
                self.w(self.password_prompt, "login")
                self.line = bytearray()

    # -- commands ------------------------------------------------------------------------
    def _exec_cands(self):
        c = [
            Cand(["enable"], None, builtin="enable"),
            Cand(["enable", "<num>"], None, builtin="enable"),
            Cand(["disable"], None, True, builtin="disable"),
            Cand(["configure", "terminal"], None, True, builtin="configure"),
            Cand(["exit"], None, builtin="logout"),
            Cand(["logout"], None, builtin="logout"),
            Cand(["quit"], None, builtin="logout"),
            Cand(["terminal", "length", "<num>"], None, builtin="length"),
            Cand(["terminal", "width", "<num>"], None, builtin="nothing"),
            Cand(["terminal", "monitor"], None, builtin="nothing"),
            Cand(["terminal", "no", "monitor"], None, builtin="nothing"),
            Cand(["show", "banner", "motd"], None, builtin="motd"),
            Cand(["show", "banner", "login"], None, builtin="login_banner"),
        ]
        for key, entry in self.sc.get("commands", {}).items():
            if isinstance(entry, str):
                entry = {"file": entry}
            if entry.get("mode", "exec") == "config":
                continue
            words = key.split()
            if "|" in words:
                # the base of a piped command must be known for matching too
                base = words[:words.index("|")]
                if not any(x.words == base for x in c):
                    c.append(Cand(base, {"pipe_base": key}, entry.get("mode") == "privileged"))
            c.append(Cand(words, entry, entry.get("mode") == "privileged"))
        return c

    def _config_cands(self):
        c = []
        for key, entry in self.sc.get("commands", {}).items():
            if isinstance(entry, str):
                entry = {"file": entry}
            if entry.get("mode") == "config":
                c.append(Cand(key.split(), entry))
        return c

    def _error(self, kind, offset=0):
        if kind == "invalid":
            prompt_len = len(self._prompt_text())
            self.text(" " * (prompt_len + offset) + "^\n% Invalid input detected at '^' marker.\n\n")
        elif kind == "incomplete":
            self.text("% Incomplete command.\n\n")
        elif kind == "ambiguous":
            self.text('%% Ambiguous command:  "%s"\n' % self._last_line)
        elif kind == "unknown":
            self.text("% Unknown command or computer name, or unable to find computer address\n")
        self.prompt()

    def _prompt_text(self):
        suffix = {"user": ">", "priv": "#"}.get(self.mode)
        return self.hostname + (suffix if suffix else "(%s)#" % self.mode)

    def _command(self, text):
        self._last_line = text.strip()
        # A line beginning with "!" is a comment in every mode, as IOS takes it.
        if not text.strip() or text.lstrip().startswith("!"):
            self.prompt()
            return
        if self.mode in ("user", "priv"):
            self._exec(text)
        else:
            self._config(text)

    def _exec(self, text, from_config=False):
        base, pipe = text, None
        if "|" in text:
            base, pipe = text.split("|", 1)
        tokens = tokenize(base)
        if not tokens:
            return self._error("invalid", text.index("|"))
        cands = [c for c in self._exec_cands()
                 if from_config or self.mode == "priv" or not c.privileged]
        if from_config:
            cands = [c for c in cands if c.builtin in (None, "motd", "login_banner")]
        r = match(tokens, cands)
        if r[0] != "ok":
            if r[0] == "invalid" and len(tokens) == 1 and not from_config:
                return self._error("unknown")
            offset = r[1] + (len("do ") if from_config else 0) if r[0] == "invalid" else 0
            return self._error(r[0], offset)
        cand = r[1]
        if cand.builtin:
            return self._builtin(cand.builtin, r[2])
        entry = cand.entry
        if pipe is not None:
            m = re.match(r"\s*(\S+)\s*(.*)$", pipe)
            how = m.group(1).lower() if m else ""
            pattern = m.group(2) if m else ""
            kinds = [k for k in ("include", "exclude", "begin", "section") if k.startswith(how) and how]
            if len(kinds) != 1 or not pattern:
                return self._error("incomplete" if kinds else "invalid", len(base) + 2)
            key = " ".join(cand.words) + " | " + kinds[0] + " " + pattern.strip()
            exact = self.sc.get("commands", {}).get(key)
            if exact is not None:
                entry = exact if isinstance(exact, dict) else {"file": exact}
                return self._run_entry(entry)
            if "pipe_base" in entry:
                return self._error("invalid", len(base) + 2)
            return self._run_entry(entry, (kinds[0], pattern.strip()))
        if "pipe_base" in entry:
            piped = self.sc.get("commands", {})[entry["pipe_base"]]
            entry = piped if isinstance(piped, dict) else {"file": piped}
        return self._run_entry(entry)

    def _builtin(self, name, args):
        if name == "enable":
            if self.mode == "priv":
                return self.prompt()
            if self.enable_secret is None and not self.enable_denied:
                self.mode = "priv"
                return self.prompt()
            self.attempts = 0
            self.w(self.password_prompt, "login")
            self.state = "enable_password"
            self.line = bytearray()
        elif name == "disable":
            self.mode = "user"
            self.prompt()
        elif name == "configure":
            self.text("Enter configuration commands, one per line.  End with CNTL/Z.\n")
            self.mode = "config"
            self.prompt()
        elif name == "logout":
            self._end_session()
        elif name == "length":
            n = int(args[0])
            if n > 512:
                return self._error("invalid", len(self._last_line) - len(args[0]))
            self.page_length = n
            self.prompt()
        elif name in ("motd", "login_banner"):
            banner = self.banner_motd if name == "motd" else self.banner_login
            if banner:
                self.text(banner.rstrip("\n") + "\n")
            self.prompt()
        else:
            self.prompt()

    def _configured_variant(self, entry):
        """The entry with the output of its first variant whose lines were all configured."""
        for v in entry.get("when_configured", []):
            if all(normalise_config(l) in self.configured for l in v.get("lines", [])):
                chosen = {k: x for k, x in entry.items() if k not in ("file", "text")}
                chosen.update({k: v[k] for k in ("file", "text") if k in v})
                return chosen
        return entry

    def _run_entry(self, entry, pipe=None):
        entry = self._configured_variant(entry)
        if entry.get("silent"):
            self.state = "hung" if entry.get("hang") else "line"
            self.line = bytearray()
            return
        body = ""
        if "file" in entry:
            body = self.sc.text_file(entry["file"])
        elif "text" in entry:
            body = entry["text"]
        body = body.replace("@HOSTNAME@", self.hostname)
        if pipe:
            body = self._filter(body, *pipe)
        self.steps = list(entry.get("steps", []))
        if entry.get("asks_save") and self.unsaved and self.save_question != "never":
            self.steps.insert(0, {"prompt": "System configuration has been modified. Save? [yes/no]: ",
                                  "kind": "yesno", "yes": "Building configuration...\n[OK]\n",
                                  "saves": True, "abort_on_no": False,
                                  "refuses": self.save_question == "insist"})
        self.entry_effect = "save" if entry.get("saves") else "erase" if entry.get("erases") else None
        self.after_action = entry.get("after")
        self.entry_delay = entry.get("byte_delay_ms")
        self._page(body, self._after_body, entry.get("paged", True))

    def _filter(self, body, how, pattern):
        try:
            rx = re.compile(pattern)
        except re.error:
            rx = re.compile(re.escape(pattern))
        lines = body.split("\n")
        if how == "include":
            keep = [l for l in lines if rx.search(l)]
        elif how == "exclude":
            keep = [l for l in lines if not rx.search(l)]
        elif how == "begin":
            idx = next((i for i, l in enumerate(lines) if rx.search(l)), len(lines))
            keep = lines[idx:]
        else:  # section: a matching line and the indented lines after it
            keep, inside = [], False
            for l in lines:
                if l[:1] not in (" ", "\t"):
                    inside = bool(rx.search(l))
                if inside:
                    keep.append(l)
        return "\n".join(keep).rstrip("\n") + ("\n" if keep else "")

    def _after_body(self):
        if self.steps:
            self._ask_step()
            return
        effect, self.entry_effect = self.entry_effect, None
        if effect:
            self.unsaved = effect == "erase"
        action, self.after_action = self.after_action, None
        if action == "reload":
            self.text("\n\nSystem Bootstrap, Version 17.9.1r, RELEASE SOFTWARE (P)\n")
            self._end_session()
        elif action == "logout":
            self._end_session()
        else:
            self.prompt()

    def _ask_step(self):
        step = self.steps[0]
        self.text(step["prompt"], "prompt")
        self.state = "ask_key" if step.get("kind", "line") == "key" else "ask_line"
        self.line = bytearray()

    def _answer_step(self, answer):
        step = self.steps[0]
        kind = step.get("kind", "line")
        if kind == "key":
            self.w("\r\n")
            yes = answer in ("y", "Y")
        answer = answer.strip() or step.get("default", "")
        a = answer.lower()
        if kind == "key":
            pass
        elif kind == "yesno":
            if a in ("y", "ye", "yes") and not step.get("refuses"):
                yes = True
            elif a in ("n", "no") and not step.get("refuses"):
                yes = False
            else:
                self.text("% Please answer 'yes' or 'no'.\n")
                return self._ask_step()
        else:
            yes = True
        self.steps.pop(0)
        result = step.get("yes" if yes else "no", "")
        if result:
            self.text(result.replace("@ANSWER@", answer))
        if yes and step.get("saves"):
            self.unsaved = False
        if not yes and step.get("abort_on_no", kind == "key"):
            self.steps = []
            self.after_action = None
            self.entry_effect = None
        self._after_body()

    # -- paging --------------------------------------------------------------------------
    def _page(self, body, then, paged=True):
        if body.endswith("\n"):
            body = body[:-1]
            lines = body.split("\n") if body else []
            lines = [l + "\n" for l in lines]
        else:
            lines = [l + "\n" for l in body.split("\n")]
            if lines:
                lines[-1] = lines[-1][:-1]
        self.pending = lines
        self.after_output = then
        self.paged = paged and self.page_length > 0
        self._print_lines(self.page_length - 1 if self.paged else len(lines))

    def _print_lines(self, n):
        chunk, self.pending = self.pending[:n], self.pending[n:]
        for l in chunk:
            self.text(l)
        if self.pending:
            self.w(MORE, "more")
            self.state = "more"
        else:
            then, self.after_output = self.after_output, None
            then()

    def _more_answer(self, b):
        self.w(MORE_ERASE)
        if b == 0x20:
            self._print_lines(self.page_length - 1)
        elif b in (0x0d, 0x0a):
            self._print_lines(1)
        else:
            self.pending = []
            self.steps = []
            self.after_action = None
            self.after_output = None
            self.entry_effect = None
            self.prompt()

    # -- configuration modes -------------------------------------------------------------
    def _config(self, text):
        tokens = tokenize(text)
        first = tokens[0][0].lower()
        words = [t for t, _ in tokens]

        def is_(word, minimum):
            return len(first) >= minimum and word.startswith(first)

        if is_("end", 2):
            self.mode = "priv"
            return self.prompt()
        if is_("exit", 2):
            self.mode = "config" if self.mode != "config" else "priv"
            return self.prompt()
        if first == "do" and len(tokens) > 1:
            # runs as in privileged EXEC; the prompt afterwards stays the configuration one
            return self._exec(text[tokens[1][1]:], from_config=True)
        if is_("show", 2):
            return self._error("invalid", tokens[0][1])
        if not any(text.strip().lower().startswith(r.lower()) for r in self.sc.get("config_reject", [])):
            self.unsaved = True
        r = match(tokens, self._config_cands()) if self._config_cands() else ("none",)
        if r[0] == "ok":
            return self._run_entry(r[1].entry)
        if is_("hostname", 4):
            if len(words) < 2:
                return self._error("incomplete")
            self.hostname = words[1]
            return self.prompt()
        if is_("interface", 3):
            if len(words) < 2:
                return self._error("incomplete")
            self.mode = "config-if-range" if words[1].lower() == "range" else "config-if"
            return self.prompt()
        if is_("banner", 3) and len(words) >= 2:
            for kind in ("motd", "login"):
                if kind.startswith(words[1].lower()):
                    return self._banner_start(text, tokens, kind)
        if first == "enable" and len(words) >= 3 and words[1] in ("secret", "password"):
            self.enable_secret = words[-1]
            return self.prompt()
        if first == "username" and len(words) >= 4 and words[-2] in ("secret", "password"):
            if self.login and self.login.get("mode", "local") == "local":
                self.login = dict(self.login, username=words[1], password=words[-1])
            return self.prompt()
        for word, mode in EXEC_SUBMODES.items():
            if is_(word, 3) and len(words) >= 2:
                self.mode = mode
                return self.prompt()
        if first == "ip" and len(words) >= 4 and words[1].lower().startswith("access-l"):
            self.mode = "config-ext-nacl" if words[2].lower().startswith("e") else "config-std-nacl"
            return self.prompt()
        for reject in self.sc.get("config_reject", []):
            if text.strip().lower().startswith(reject.lower()):
                return self._error("invalid", tokens[0][1])
        # Everything else is taken as valid configuration, silently, as IOS does; it may change
        # what a later show command prints ("when_configured"), and "no ..." takes it back.
        line = normalise_config(text)
        if line.startswith("no "):
            self.configured.discard(line[3:])
        else:
            self.configured.add(line)
        self.prompt()

    def _set_banner(self, text):
        if self.banner_kind == "login":
            self.banner_login = text
        else:
            self.banner_motd = text

    def _banner_start(self, text, tokens, kind):
        rest = text[tokens[1][1] + len(tokens[1][0]):].lstrip()
        if not rest:
            return self._error("incomplete")
        self.banner_kind = kind
        delim = rest[0]
        body = rest[1:]
        if delim in body:
            self._set_banner(body[:body.index(delim)])
            return self.prompt()
        self.banner_delim = delim
        self.banner_lines = [body] if body else []
        self.text("Enter TEXT message.  End with the character '%s'.\n" % delim)
        self.state = "banner"
        self.line = bytearray()

    def _banner_line(self, text):
        if self.banner_delim in text:
            self.banner_lines.append(text[:text.index(self.banner_delim)])
            self._set_banner("\n".join(self.banner_lines).strip("\n") + "\n")
            self.banner_delim = None
            return self.prompt()
        self.banner_lines.append(text)
        self.line = bytearray()


# --------------------------------------------------------------------------------------------

def open_tty(path):
    fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
    try:
        tty.setraw(fd)
        attrs = termios.tcgetattr(fd)
        attrs[3] &= ~termios.ECHO
        termios.tcsetattr(fd, termios.TCSANOW, attrs)
    except termios.error:
        pass   # not a tty: still usable for tests on plain pipes
    return fd


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--device", required=True, help="tty to serve, e.g. /dev/pts/5")
    ap.add_argument("--scenario", help="scenario folder holding scenario.json")
    ap.add_argument("--transcript", help="file that receives every byte with a time stamp")
    ap.add_argument("--echo", action="store_true", help="return every byte unchanged")
    ap.add_argument("--pace-baud", type=int, default=None,
                    help="pace output at this line rate (10 bits a byte); 0 = unpaced")
    ap.add_argument("--page-length", type=int, default=None, help="lines per page, 0 = no paging")
    args = ap.parse_args()

    scenario = None
    if not args.echo:
        if not args.scenario:
            ap.error("--scenario is needed unless --echo is given")
        scenario = Scenario(args.scenario)

    fd = open_tty(args.device)
    transcript = Transcript(args.transcript)
    out = Output(fd, transcript)
    pace = args.pace_baud if args.pace_baud is not None else (scenario.get("pace_baud", 0) if scenario else 0)
    if pace > 0:
        out.default_delay = 10.0 / pace
    cli = None
    if scenario:
        page = args.page_length if args.page_length is not None else scenario.get("page_length", 24)
        cli = Cli(scenario, out, page)

    inbuf = collections.deque()
    silent = False
    control = b""
    stdin_fd = sys.stdin.fileno()
    stdin_open = True
    sys.stdout.write("READY\n")
    sys.stdout.flush()

    while True:
        out.pump()
        if cli and not silent:
            while inbuf and not out.busy():
                cli.feed(inbuf.popleft())
                out.pump()
        elif silent:
            inbuf.clear()
        t = out.timeout()
        rlist = [fd] + ([stdin_fd] if stdin_open else [])
        wlist = [fd] if (t == 0 and out.busy()) else []
        timeout = None if t is None else (0.05 if t == 0 else min(t, 0.05))
        try:
            r, w, _ = select.select(rlist, wlist, [], timeout)
        except InterruptedError:
            continue
        if fd in r:
            try:
                data = os.read(fd, 65536)
            except BlockingIOError:
                data = None
            except OSError:
                data = b""
            if data == b"":
                return 0      # the line hung up
            if data:
                transcript.log("rx", data)
                if args.echo:
                    out.push(data, 0.0 if pace <= 0 else None)
                else:
                    inbuf.extend(data)
        if stdin_open and stdin_fd in r:
            chunk = os.read(stdin_fd, 65536)
            if not chunk:
                return 0      # the test that started us is gone
            control += chunk
            while b"\n" in control:
                line, control = control.split(b"\n", 1)
                parts = line.decode("ascii", "replace").split()
                if not parts:
                    continue
                if parts[0] == "say" and len(parts) >= 2:
                    delay = float(parts[2]) / 1000.0 if len(parts) > 2 else 0.0
                    out.push(bytes.fromhex(parts[1]), delay if delay > 0 else None)
                elif parts[0] == "pause" and len(parts) == 2:
                    out.pause(float(parts[1]))
                elif parts[0] == "silent" and len(parts) == 2:
                    silent = parts[1] == "1"
                    if silent:
                        out.items.clear()   # a switch that dies mid-output sends no more of it
                elif parts[0] == "quit":
                    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(0)
