#!/usr/bin/python3
"""Scripted NETCONF 1.0 server for tests: ssh runs it as the "netconf" subsystem.

    netconfserver.py CONTROL_FILE

The control file (JSON) is read once at start and chooses the scenario:
  hello            "normal" | "prefixed" | "nocaps" | "silent" | "garbage"
  sessionId        session-id of the hello (default "4242")
  hostname         the switch's host name (default "ie3300-lab")
  bootSecondsAgo   boot time of the hardware reply, relative to now (default 90061)
  editErrors       1-based numbers of the edit-configs answered with an rpc-error
  writes           "whole" | "split" (replies in 7-byte pieces) | "joined" (the first
                   reply waits and goes out in one write with the second)
  flood            after the hello, this many MiB without an end marker
  operNames        "short" (GigabitEthernet1/8, default) | "long" (GigabitEthernet1/0/8)
  operData         false: every ietf-interfaces get is answered with an empty data element
  vlans            [[id, name, shutdown], ...] the VLANs (default 10 "Mgmt", 20 shut down
                   without a name); an edit deleting a vlan-list entry removes it
  removeEmptiesVlans  true: a VLAN deletion empties the whole list
  igmpSnooping     false: IGMP snooping is off (no snooping element); a global edit turns
                   it on, one removing the snooping element turns it off
  lingerSeconds    after close-session or the end of its input the server stays this long,
                   output open, before it ends (a peer that ignores the end of the session)
  transcript       file that gets one JSON line per message in and out:
                   {"t": monotonic ms, "dir": "in"|"out", "id": message-id, "op": element, "size": n}
Interfaces keep description, shutdown, mode and access VLAN: an edit of the candidate
merges what it carries (an element with nc:operation remove or delete clears it) and stays
there until commit (discard-changes drops it); running and its link state show what was
committed, an unfiltered get-config of the candidate shows the candidate. Every edit-config
goes into the transcript with "leaves": each leaf under config as its element path, "=value"
for a text and "@operation" for an operation attribute.
Only the standard library is used. The server ends at close-session or end of input.
"""
import json
import os
import re
import sys
import time
import datetime
import copy
import xml.etree.ElementTree as ET

DELIM = b"]]>]]>"
BASE = "urn:ietf:params:xml:ns:netconf:base:1.0"
NATIVE = "http://cisco.com/ns/yang/Cisco-IOS-XE-native"
HWOPER = "http://cisco.com/ns/yang/Cisco-IOS-XE-device-hardware-oper"
IETFIF = "urn:ietf:params:xml:ns:yang:ietf-interfaces"
IGMP = "http://cisco.com/ns/yang/Cisco-IOS-XE-igmp"

# The unit's 26 interfaces, in panel order.
INTERFACES = ["1/8", "1/4", "1/6", "2/3", "2/7", "1/7", "1/9", "2/4", "2/1", "1/10", "1/3",
              "2/6", "2/12", "2/2", "2/8", "2/5", "2/10", "2/13", "2/9", "2/11", "2/16",
              "2/15", "2/14", "1/5"]
TEN_GIG = ["1/1", "1/2"]


def monotonic_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0


class Server:
    def __init__(self, control):
        self.c = control
        self.transcript = None
        if control.get("transcript"):
            self.transcript = open(control["transcript"], "a", buffering=1)
        self.edits = 0
        self.vlans = [list(v) for v in control.get("vlans", [[10, "Mgmt", False], [20, "", True]])]
        self.snooping = bool(control.get("igmpSnooping", True))
        # Interface state as committed, and the candidate (None: no uncommitted edit).
        self.committed = self.initial_interfaces()
        self.candidate = None
        self.held = b""
        self.replies_out = 0

    def note(self, direction, msg_id, op, size, extra=None):
        if not self.transcript:
            return
        entry = {"t": round(monotonic_ms(), 3), "dir": direction, "id": msg_id, "op": op,
                 "size": size}
        if extra:
            entry.update(extra)
        self.transcript.write(json.dumps(entry) + "\n")

    def write(self, data):
        mode = self.c.get("writes", "whole")
        if mode == "split":
            for i in range(0, len(data), 7):
                os.write(1, data[i:i + 7])
                time.sleep(0.0005)
        elif mode == "joined" and self.replies_out == 1:
            self.held = data
        else:
            data = self.held + data
            self.held = b""
            view = memoryview(data)
            while view:
                n = os.write(1, view)
                view = view[n:]
        self.replies_out += 1

    def hello(self):
        kind = self.c.get("hello", "normal")
        sid = self.c.get("sessionId", "4242")
        caps = ["urn:ietf:params:netconf:base:1.0",
                "urn:ietf:params:netconf:capability:writable-running:1.0",
                "urn:ietf:params:netconf:capability:candidate:1.0",
                "urn:ietf:params:netconf:capability:validate:1.0",
                "urn:ietf:params:netconf:capability:rollback-on-error:1.0",
                NATIVE + "?module=Cisco-IOS-XE-native&revision=2023-03-01",
                HWOPER + "?module=Cisco-IOS-XE-device-hardware-oper&revision=2023-03-01",
                IETFIF + "?module=ietf-interfaces&revision=2014-05-08"]
        if kind == "silent":
            return None
        if kind == "garbage":
            return b"this is not a hello" + DELIM
        if kind == "nocaps":
            body = '<hello xmlns="%s"><capabilities/><session-id>%s</session-id></hello>' % (BASE, sid)
        elif kind == "prefixed":
            body = ('<nc:hello xmlns:nc="%s"><nc:capabilities>%s</nc:capabilities>'
                    '<nc:session-id>%s</nc:session-id></nc:hello>') % (
                BASE, "".join("<nc:capability>%s</nc:capability>" % x.replace("&", "&amp;")
                              for x in caps), sid)
        else:
            body = ('<?xml version="1.0" encoding="UTF-8"?>\n<hello xmlns="%s">\n<capabilities>\n%s'
                    '</capabilities>\n<session-id>%s</session-id>\n</hello>') % (
                BASE, "".join("<capability>%s</capability>\n" % x.replace("&", "&amp;")
                              for x in caps), sid)
        return body.encode() + DELIM

    def reply(self, msg_id, inner):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<rpc-reply xmlns="%s" message-id="%s">%s'
                '</rpc-reply>' % (BASE, msg_id, inner)).encode() + DELIM

    def data(self, msg_id, inner):
        return self.reply(msg_id, "<data>%s</data>" % inner)

    def hostname(self):
        return self.c.get("hostname", "ie3300-lab")

    def system_config(self):
        return ('<native xmlns="%s"><version>17.9</version><hostname>%s</hostname>'
                '</native>' % (NATIVE, self.hostname()))

    def running_config(self, candidate=False):
        native = self.interface_config(candidate).replace(
            '<native xmlns="%s">' % NATIVE,
            '<native xmlns="%s"><version>17.9</version><hostname>%s</hostname>'
            % (NATIVE, self.hostname()))
        return native

    def hardware(self):
        ago = int(self.c.get("bootSecondsAgo", 90061))
        boot = (datetime.datetime.now(datetime.timezone.utc) - datetime.timedelta(seconds=ago))
        boot = boot.replace(microsecond=0).astimezone(datetime.timezone(datetime.timedelta(hours=2)))
        items = [("hw-type-psu", "PWR-IE50W-AC", "PSU1 Drövane", "LIT2240Z0PS"),
                 ("hw-type-fan", "", "fan tray", "FAN00001"),
                 ("hw-type-chassis", "IE-3300-8T2S", "IE3300 chassis", "FOC2233X0AB")]
        inv = "".join("<device-inventory><hw-type>%s</hw-type><hw-dev-index>%d</hw-dev-index>"
                      "<part-number>%s</part-number><hw-description>%s</hw-description>"
                      "<serial-number>%s</serial-number></device-inventory>" % (t, i, p, d, s)
                      for i, (t, p, d, s) in enumerate(items))
        return ('<device-hardware-data xmlns="%s"><device-hardware>%s<device-system-data>'
                '<boot-time>%s</boot-time><software-version>Cisco IOS XE Software, Version 17.09.04a'
                '</software-version></device-system-data></device-hardware></device-hardware-data>'
                % (HWOPER, inv, boot.isoformat()))

    @staticmethod
    def initial_interfaces():
        state = {}
        for n, name in enumerate(INTERFACES):
            state[name] = {"kind": "GigabitEthernet", "description": "port %d" % (n + 1),
                           "shutdown": False, "mode": "trunk" if n % 7 == 3 else "access",
                           "vlan": 10 if n % 2 else 1, "up": n % 3 == 0}
        for name in TEN_GIG:
            state[name] = {"kind": "TenGigabitEthernet", "description": None, "shutdown": False,
                           "mode": "trunk", "vlan": None, "up": True}
        return state

    def interface_config(self, candidate=False):
        state = self.candidate if candidate and self.candidate is not None else self.committed
        out = []
        for name, i in state.items():
            parts = ["<name>%s</name>" % name]
            if i["description"] is not None:
                parts.append("<description>%s</description>" % i["description"])
            if i["shutdown"]:
                parts.append("<shutdown/>")
            switchport = "<mode><%s/></mode>" % i["mode"]
            if i["vlan"] is not None:
                switchport += "<access><vlan><vlan>%d</vlan></vlan></access>" % i["vlan"]
            parts.append("<switchport>%s</switchport>" % switchport)
            out.append("<%s>%s</%s>" % (i["kind"], "".join(parts), i["kind"]))
        out.append("<Vlan><name>1</name></Vlan>")
        return '<native xmlns="%s"><interface>%s</interface></native>' % (NATIVE, "".join(out))

    def oper_status(self):
        if self.c.get("operData", True) is False:
            return ""

        def long_name(name):
            # IOS XE's operational names carry the module: 1/8 -> 1/0/8.
            if self.c.get("operNames") == "long":
                unit, port = name.split("/")
                return "%s/0/%s" % (unit, port)
            return name
        rows = []
        for name, i in self.committed.items():
            admin = "down" if i["shutdown"] else "up"
            oper = "up" if i["up"] and not i["shutdown"] else "down"
            rows.append("<interface><name>%s%s</name><admin-status>%s</admin-status>"
                        "<oper-status>%s</oper-status></interface>"
                        % (i["kind"], long_name(name), admin, oper))
        return '<interfaces xmlns="%s">%s</interfaces>' % (IETFIF, "".join(rows))

    def vlan_config(self):
        if not self.vlans:
            return ""
        rows = "".join("<vlan-list><id>%d</id>%s%s</vlan-list>"
                       % (v[0], "<name>%s</name>" % v[1] if v[1] else "", "<shutdown/>" if v[2] else "")
                       for v in self.vlans)
        return '<native xmlns="%s"><vlan>%s</vlan></native>' % (NATIVE, rows)

    def igmp(self, groups):
        if not self.snooping:
            return '<native xmlns="%s"><ip><igmp xmlns="%s"/></ip></native>' % (NATIVE, IGMP)
        inner = ("<vlan-config><id>10</id><disabled/><immediate-leave/></vlan-config>"
                 "<vlan-config><id>20</id><querier><interval>60</interval></querier></vlan-config>")
        extra = ("<groups><group><group-address>239.1.1.1</group-address></group></groups>"
                 if groups else "")
        return ('<native xmlns="%s"><ip><igmp><snooping xmlns="%s">%s</snooping>%s</igmp></ip>'
                '</native>' % (NATIVE, IGMP, inner, extra))

    def edit(self, text):
        """What an accepted edit changes in the server's state."""
        if 'operation="delete"' in text and "<vlan-list" in text:
            m = re.search(r"<id>(\d+)</id>", text)
            if self.c.get("removeEmptiesVlans"):
                self.vlans = []
            elif m:
                self.vlans = [v for v in self.vlans if v[0] != int(m.group(1))]
        if "<snooping" in text and "<vlan-config>" not in text:
            self.snooping = 'operation="remove"' not in text
        config = find_config(text)
        if config is None or not re.search(r"<target>\s*<candidate/>", text):
            return
        if self.candidate is None:
            self.candidate = copy.deepcopy(self.committed)
        for kind in ("GigabitEthernet", "TenGigabitEthernet"):
            for e in config.iter("{%s}%s" % (NATIVE, kind)):
                name = e.findtext("{%s}name" % NATIVE)
                if name in self.candidate:
                    merge_interface(self.candidate[name], e)

    def answer(self, text):
        m = re.search(r'message-id="([^"]*)"', text)
        msg_id = m.group(1) if m else ""
        op_m = re.search(r'<rpc[^>]*>\s*<(?:[A-Za-z0-9_-]+:)?([A-Za-z-]+)', text, re.S)
        op = op_m.group(1) if op_m else ""
        extra = {}
        if op == "edit-config":
            self.edits += 1
            extra["edit"] = self.edits
            extra["shutdown"] = "<shutdown/>" in text
            vlan = re.search(r"<access><vlan><vlan>(\d+)</vlan>", text)
            if vlan:
                extra["vlan"] = int(vlan.group(1))
            extra["delete"] = 'operation="delete"' in text
            config = find_config(text)
            extra["leaves"] = leaves(config) if config is not None else []
            target = re.search(r"<target>\s*<([a-z]+)/>", text)
            extra["target"] = target.group(1) if target else ""
        self.note("in", msg_id, op, len(text), extra)
        if op == "close-session":
            out = self.reply(msg_id, "<ok/>")
        elif op == "get-config" and "<hostname/>" in text:
            out = self.data(msg_id, self.system_config())
        elif op == "get" and "device-hardware-data" in text:
            out = self.data(msg_id, self.hardware())
        elif op == "get-config" and "<vlan/>" in text:
            out = self.data(msg_id, self.vlan_config())
        elif op in ("get-config", "get") and IGMP in text:
            out = self.data(msg_id, self.igmp(op == "get"))
        elif op == "get-config" and "<interface/>" in text:
            out = self.data(msg_id, self.interface_config())
        elif op == "get" and IETFIF in text:
            out = self.data(msg_id, self.oper_status())
        elif op in ("get-config", "get"):
            out = self.data(msg_id, self.running_config("<candidate/>" in text))
        elif op == "edit-config" and self.edits in self.c.get("editErrors", []):
            out = self.reply(msg_id, "<rpc-error><error-type>application</error-type><error-tag>"
                                     "invalid-value</error-tag><error-severity>error</error-severity>"
                                     "<error-message xml:lang=\"en\">edit %d refused</error-message>"
                                     "</rpc-error>" % self.edits)
        else:
            if op == "edit-config":
                self.edit(text)
            elif op == "commit":
                if self.candidate is not None:
                    self.committed = self.candidate
                self.candidate = None
            elif op == "discard-changes":
                self.candidate = None
            out = self.reply(msg_id, "<ok/>")
        self.write(out)
        self.note("out", msg_id, op, len(out))
        return op != "close-session"

    def run(self):
        hello = self.hello()
        if hello is not None:
            self.write(hello)
            self.note("out", "", "hello", len(hello))
        if self.c.get("flood"):
            block = b"<x>" + b"y" * (1024 * 1024 - 7) + b"</x>"
            try:
                for _ in range(int(self.c["flood"])):
                    os.write(1, block)
            except OSError:
                return 0
        buf = b""
        while True:
            try:
                chunk = os.read(0, 65536)
            except OSError:
                break
            if not chunk:
                break
            buf += chunk
            while DELIM in buf:
                raw, buf = buf.split(DELIM, 1)
                text = raw.decode("utf-8", "replace").strip()
                if not text:
                    continue
                if hello is None:
                    self.note("in", "", "ignored", len(text))
                    continue
                if re.search(r"<(?:[A-Za-z0-9_-]+:)?hello[\s>]", text):
                    self.note("in", "", "hello", len(text))
                    continue
                if not self.answer(text):
                    return self.end()
        if self.held:
            os.write(1, self.held)
        return self.end()

    def end(self):
        linger = float(self.c.get("lingerSeconds", 0))
        if linger > 0:
            self.note("in", "", "lingering", 0)
            time.sleep(linger)
        return 0


def local(tag):
    return tag.rsplit("}", 1)[-1]


def operation(e):
    return e.get("{%s}operation" % BASE) or e.get("operation")


def find_config(text):
    try:
        root = ET.fromstring(text)
    except ET.ParseError:
        return None
    for e in root.iter():
        if local(e.tag) == "config":
            return e
    return None


def leaves(config):
    """Every leaf under config as "path[=text]", an operation as "path@operation"."""
    out = []

    def walk(e, path):
        op = operation(e)
        if op:
            out.append("%s@%s" % (path, op))
            if len(e) == 0:
                return
        if len(e) == 0:
            text = (e.text or "").strip()
            out.append("%s=%s" % (path, text) if text else path)
            return
        for c in e:
            walk(c, "%s/%s" % (path, local(c.tag)))

    for c in config:
        walk(c, local(c.tag))
    return out


def merge_interface(state, e):
    """One interface element of an edit, merged into its state."""
    for c in e:
        tag, op = local(c.tag), operation(c)
        removing = op in ("remove", "delete")
        if tag == "description":
            state["description"] = None if removing else (c.text or "")
        elif tag == "shutdown":
            state["shutdown"] = not removing
        elif tag == "switchport":
            for s in c.iter():
                if local(s.tag) == "mode" and len(s):
                    state["mode"] = local(s[0].tag)
            vlan = c.find("{%s}access/{%s}vlan/{%s}vlan" % (NATIVE, NATIVE, NATIVE))
            if vlan is not None:
                state["vlan"] = int(vlan.text)


def main():
    with open(sys.argv[1]) as f:
        control = json.load(f)
    return Server(control).run()


if __name__ == "__main__":
    sys.exit(main())
