#!/usr/bin/python3
"""Scripted SNMPv2c agent for tests: does on request what a real agent will not
(silence, duplicates, late replies, replies from another port, errors mid-walk, OIDs that
do not advance, empty or malformed answers) and answers fast for walk benchmarks.

Usage: snmpagent.py [--rows N] [--quiet]
  Listens on 127.0.0.1 at a port of its own choosing and prints
      PORT <port> <other port>
  (the other port is a second socket used by the "otherport" action). Then for every
  datagram received (unless --quiet or "log off"):
      RECV <epoch ms> <hex of the datagram>

The agent ends when its stdin closes, so it never outlives the test that started it.
Commands on stdin, one a line, each acknowledged with "OK <command>":
  default ACTION         action for every request without a scripted one (initially "answer")
  script ACTION...       actions for the next requests, one each, in order
  log on|off             RECV lines
  rows N                 rebuild the synthetic table 1.3.6.1.4.1.99991.1.1.<r> = INTEGER r
  quit

Actions:
  answer                 answer from the object table (GET: noSuchObject for unknown OIDs;
                         GETNEXT/GETBULK past the end: endOfMibView with the asked OID)
  drop                   no answer
  dup                    answer twice
  delay:MS               answer after MS milliseconds
  otherport              answer from the second socket
  error:STATUS:INDEX     GetResponse with that error-status and -index, bindings echoed
  fixed:OID              answer every binding with OID (INTEGER 1): an agent that never advances
  empty                  GetResponse with an empty binding list
  badcommunity           community length 84 7F FF FF FF
  badbinding             a GetResponse whose middle binding's value has a length of
                         84 7F FF FF FF inside a well-formed binding, then a good one
  truncate:N             the proper answer cut to its first N octets
"""
import argparse
import bisect
import heapq
import os
import select
import socket
import sys
import time

# ---------------------------------------------------------------------------------------
# BER

INTEGER, OCTETS, NULL, OID, SEQ = 0x02, 0x04, 0x05, 0x06, 0x30
IPADDR, COUNTER32, GAUGE32, TIMETICKS, COUNTER64 = 0x40, 0x41, 0x42, 0x43, 0x46
NO_SUCH_OBJECT, NO_SUCH_INSTANCE, END_OF_VIEW = 0x80, 0x81, 0x82
GET, GETNEXT, RESPONSE, GETBULK = 0xA0, 0xA1, 0xA2, 0xA5


def enc_len(n):
    if n < 0x80:
        return bytes([n])
    out = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(out)]) + out


def tlv(tag, content):
    return bytes([tag]) + enc_len(len(content)) + content


def enc_int(v, tag=INTEGER):
    n = 1
    while not -(1 << (8 * n - 1)) <= v < (1 << (8 * n - 1)):
        n += 1
    return tlv(tag, v.to_bytes(n, "big", signed=True))


def enc_uint(v, tag):
    n = max(1, (v.bit_length() + 8) // 8)
    return tlv(tag, v.to_bytes(n, "big"))


def b128(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def enc_oid(arcs):
    body = bytes([40 * arcs[0] + arcs[1]]) + b"".join(b128(a) for a in arcs[2:])
    return tlv(OID, body)


def dec_tlv(data, pos):
    """(tag, content start, content end) of the TLV at pos; raises on anything odd."""
    tag = data[pos]
    pos += 1
    n = data[pos]
    pos += 1
    if n & 0x80:
        k = n & 0x7F
        n = int.from_bytes(data[pos:pos + k], "big")
        pos += k
    if pos + n > len(data):
        raise ValueError("length past end")
    return tag, pos, pos + n


def dec_int(data, pos):
    tag, s, e = dec_tlv(data, pos)
    return int.from_bytes(data[s:e], "big", signed=True), e


def dec_oid(body):
    arcs = [body[0] // 40, body[0] % 40]
    v = 0
    for b in body[1:]:
        v = (v << 7) | (b & 0x7F)
        if not b & 0x80:
            arcs.append(v)
            v = 0
    return tuple(arcs)


def parse_request(data):
    tag, s, e = dec_tlv(data, 0)
    version, pos = dec_int(data, s)
    _, cs, ce = dec_tlv(data, pos)
    community = data[cs:ce]
    pdu_tag, ps, pe = dec_tlv(data, ce)
    rid, pos = dec_int(data, ps)
    second, pos = dec_int(data, pos)
    third, pos = dec_int(data, pos)
    _, ls, le = dec_tlv(data, pos)
    oids = []
    pos = ls
    while pos < le:
        _, bs, be = dec_tlv(data, pos)
        _, os_, oe = dec_tlv(data, bs)
        oids.append(dec_oid(data[os_:oe]))
        pos = be
    return {"version": version, "community": community, "pdu": pdu_tag, "id": rid,
            "second": second, "third": third, "oids": oids}


def response(req, bindings, status=0, index=0, community=None):
    body = b"".join(tlv(SEQ, b) for b in bindings)
    pdu = tlv(RESPONSE, enc_int(req["id"]) + enc_int(status) + enc_int(index) + tlv(SEQ, body))
    comm = req["community"] if community is None else community
    return tlv(SEQ, enc_int(1) + tlv(OCTETS, comm) + pdu)


# ---------------------------------------------------------------------------------------
# Objects

BIG_TABLE = (1, 3, 6, 1, 4, 1, 99991, 1, 1)


def base_objects():
    objs = {}

    def put(oid, value):
        objs[tuple(int(a) for a in oid.split("."))] = value

    put("1.3.6.1.2.1.1.1.0", tlv(OCTETS, b"Scripted test agent"))
    put("1.3.6.1.2.1.1.2.0", enc_oid((1, 3, 6, 1, 4, 1, 9, 1, 2646)))
    put("1.3.6.1.2.1.1.3.0", enc_uint(8640000, TIMETICKS))
    put("1.3.6.1.2.1.1.4.0", tlv(OCTETS, b"noc@example"))
    put("1.3.6.1.2.1.1.5.0", tlv(OCTETS, b"IE3300-Scripted"))
    put("1.3.6.1.2.1.1.6.0", tlv(OCTETS, b"Lab"))
    # A small interface table: ifIndex, ifDescr, ifOperStatus for three ports, and one
    # object right after the entry so a walk of the entry runs past its root.
    for col, make in ((1, lambda i: enc_int(i)),
                      (2, lambda i: tlv(OCTETS, b"GigabitEthernet1/%d" % i)),
                      (8, lambda i: enc_int(1 if i != 2 else 2)),
                      (10, lambda i: enc_uint(0xFFFFFFF0 + i, COUNTER32))):
        for i in (1, 2, 3):
            put("1.3.6.1.2.1.2.2.1.%d.%d" % (col, i), make(i))
    put("1.3.6.1.2.1.2.2.2.1.0", enc_int(99))
    put("1.3.6.1.2.1.31.1.1.1.6.1", enc_uint(18446744073709551615, COUNTER64))
    put("1.3.6.1.2.1.31.1.1.1.6.2", enc_uint(4294967296, COUNTER64))
    put("1.3.6.1.2.1.4.20.1.1.192.168.1.1", tlv(IPADDR, bytes([192, 168, 1, 1])))
    # The last objects of the view: walking 1.3.6.1.6 reaches the end of the MIB view.
    put("1.3.6.1.6.3.1.1.6.1.0", enc_int(1234))
    put("1.3.6.1.6.3.1.1.6.2.0", enc_int(5678))
    return objs


class Table:
    def __init__(self, rows):
        self.rows(rows)

    def rows(self, n):
        self.objs = base_objects()
        for r in range(1, n + 1):
            self.objs[BIG_TABLE + (r,)] = enc_int(r)
        self.keys = sorted(self.objs)

    def get(self, oid):
        v = self.objs.get(oid)
        return v if v is not None else tlv(NO_SUCH_OBJECT, b"")

    def after(self, oid, count):
        """Up to count (oid, value) pairs after oid; padded with endOfMibView on oid."""
        i = bisect.bisect_right(self.keys, oid)
        out = [(k, self.objs[k]) for k in self.keys[i:i + count]]
        if len(out) < count:
            # The view has ended: one endOfMibView naming the last OID reached, as
            # net-snmp answers.
            out.append((out[-1][0] if out else oid, tlv(END_OF_VIEW, b"")))
        return out


def proper_bindings(table, req):
    pdu = req["pdu"]
    if pdu == GET:
        return [enc_oid(o) + table.get(o) for o in req["oids"]]
    if pdu == GETNEXT:
        return [enc_oid(k) + v for o in req["oids"] for k, v in table.after(o, 1)]
    if pdu == GETBULK:
        reps = max(0, req["third"])
        out = []
        for o in req["oids"]:
            out.extend(enc_oid(k) + v for k, v in table.after(o, reps))
        return out
    return []


def build(table, req, action):
    """The datagrams to send for one request under action, or []."""
    name, _, arg = action.partition(":")
    if name == "error":
        status, _, index = arg.partition(":")
        bindings = [enc_oid(o) + tlv(NULL, b"") for o in req["oids"]]
        return [response(req, bindings, int(status), int(index or 0))]
    if name == "fixed":
        oid = tuple(int(a) for a in arg.strip(".").split("."))
        n = max(1, req["third"]) if req["pdu"] == GETBULK else len(req["oids"])
        return [response(req, [enc_oid(oid) + enc_int(1)] * n)]
    if name == "empty":
        return [response(req, [])]
    if name == "badcommunity":
        body = enc_int(1) + bytes([OCTETS, 0x84, 0x7F, 0xFF, 0xFF, 0xFF]) + b"public"
        return [tlv(SEQ, body)]
    if name == "badbinding":
        oids = req["oids"] + [req["oids"][-1]] * max(0, 3 - len(req["oids"]))
        good = [enc_oid(o) + table.get(o) for o in oids]
        # Counter64 whose length claims 2^31 - 1 octets, inside a binding that declares
        # only the octets present.
        bad = enc_oid(oids[1]) + bytes([COUNTER64, 0x84, 0x7F, 0xFF, 0xFF, 0xFF, 0x01, 0x02])
        return [response(req, [good[0], bad, good[2]])]
    msg = response(req, proper_bindings(table, req))
    if name == "truncate":
        return [msg[:int(arg)]]
    if name == "dup":
        return [msg, msg]
    return [msg]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rows", type=int, default=0)
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args()

    table = Table(args.rows)
    main_sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    main_sock.bind(("127.0.0.1", 0))
    other_sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    other_sock.bind(("127.0.0.1", 0))
    out = sys.stdout
    out.write("PORT %d %d\n" % (main_sock.getsockname()[1], other_sock.getsockname()[1]))
    out.flush()

    default_action = "answer"
    script = []
    log = not args.quiet
    delayed = []  # heap of (due time, seq, datagram, address)
    seq = 0
    stdin_fd = sys.stdin.fileno()
    pending_input = b""

    while True:
        timeout = None
        if delayed:
            timeout = max(0.0, delayed[0][0] - time.monotonic())
        ready, _, _ = select.select([main_sock, stdin_fd], [], [], timeout)
        now = time.monotonic()
        while delayed and delayed[0][0] <= now:
            _, _, dgram, addr = heapq.heappop(delayed)
            main_sock.sendto(dgram, addr)

        if stdin_fd in ready:
            chunk = os.read(stdin_fd, 65536)
            if not chunk:
                return 0
            pending_input += chunk
            while b"\n" in pending_input:
                line, pending_input = pending_input.split(b"\n", 1)
                words = line.decode().split()
                if not words:
                    continue
                cmd = words[0]
                if cmd == "quit":
                    out.write("OK quit\n")
                    out.flush()
                    return 0
                if cmd == "default":
                    default_action = words[1]
                elif cmd == "script":
                    script = words[1:]
                elif cmd == "log":
                    log = words[1] == "on"
                elif cmd == "rows":
                    table.rows(int(words[1]))
                out.write("OK %s\n" % line.decode().strip())
                out.flush()

        if main_sock in ready:
            # Drain everything waiting, so a fast client is not held up by our own loop.
            while True:
                try:
                    data, addr = main_sock.recvfrom(65535, socket.MSG_DONTWAIT)
                except BlockingIOError:
                    break
                if log:
                    out.write("RECV %d %s\n" % (int(time.time() * 1000), data.hex()))
                    out.flush()
                try:
                    req = parse_request(data)
                except (ValueError, IndexError):
                    continue
                action = script.pop(0) if script else default_action
                if action == "drop":
                    continue
                sender = main_sock
                if action == "otherport":
                    sender = other_sock
                if action.startswith("delay:"):
                    for dgram in build(table, req, "answer"):
                        seq += 1
                        due = time.monotonic() + int(action[6:]) / 1000.0
                        heapq.heappush(delayed, (due, seq, dgram, addr))
                    continue
                for dgram in build(table, req, action):
                    sender.sendto(dgram, addr)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (KeyboardInterrupt, BrokenPipeError):
        sys.exit(0)
