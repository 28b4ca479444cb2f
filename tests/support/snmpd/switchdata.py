#!/usr/bin/python3
"""pass_persist data source for snmpd: the objects of a 26-port industrial switch that
snmpd itself does not have (interfaces, entity, Cisco CPU, memory, environment, IGMP
snooping, err-disable), plus an optional large table for benchmarks.

Usage (one process per registered subtree, all reading the same control file):
    switchdata.py --root OID --control FILE [--rows N]
    switchdata.py --dump [--control FILE] [--rows N]     print every object, for checks

Counters advance with wall time from the start time in the control file and wrap at
2^32 (Counter32) like a busy switch's do. The control file holds lines
    start <epoch seconds>
    frozen <epoch seconds>      (optional: counters and gauges stay at this instant)
and is re-read on every request, so a test can freeze values between two walks.
"""
import argparse
import bisect
import os
import sys
import time

PORTS = 26
WRAP32 = 1 << 32
WRAP64 = 1 << 64

IF_TABLE = (1, 3, 6, 1, 2, 1, 2)
IF_X_TABLE = (1, 3, 6, 1, 2, 1, 31)
ENTITY = (1, 3, 6, 1, 2, 1, 47)
IGMP_MIB = (1, 3, 6, 1, 2, 1, 85)
CISCO = (1, 3, 6, 1, 4, 1, 9, 9)
BIG_TABLE = (1, 3, 6, 1, 4, 1, 99991, 1)
EDGE_TABLE = (1, 3, 6, 1, 4, 1, 99991, 2)
PRIVATE = (1, 3, 6, 1, 4, 1, 99991)


def oid_text(t):
    return "." + ".".join(str(a) for a in t)


def parse_oid(s):
    s = s.strip().lstrip(".")
    if not s:
        return ()
    try:
        return tuple(int(a) for a in s.split("."))
    except ValueError:
        return None


class Clock:
    """Seconds since the data source's start, honouring a freeze in the control file."""

    def __init__(self, control):
        self.control = control
        self.start = time.time()
        self.frozen = None
        self._stamp = None

    def refresh(self):
        if not self.control:
            return
        try:
            st = os.stat(self.control)
        except OSError:
            return
        stamp = (st.st_mtime_ns, st.st_size)
        if stamp == self._stamp:
            return
        self._stamp = stamp
        frozen = None
        try:
            with open(self.control) as f:
                for line in f:
                    parts = line.split()
                    if len(parts) == 2 and parts[0] == "start":
                        self.start = float(parts[1])
                    elif len(parts) == 2 and parts[0] == "frozen":
                        frozen = float(parts[1])
        except (OSError, ValueError):
            return
        self.frozen = frozen

    def elapsed(self):
        now = self.frozen if self.frozen is not None else time.time()
        return max(0.0, now - self.start)


# Interfaces that are not ports: the management VLAN and the null interface, at the
# ifIndexes IOS gives such interfaces (after the ports, with a gap).
VLAN1 = 30
NULL0 = 31
INTERFACES = list(range(1, PORTS + 1)) + [VLAN1, NULL0]

# Ports shut down by err-disable (BPDU guard), listed in the err-disable table.
ERR_DISABLED = (4, 10, 20)


def port_name(p):
    # 24 copper/SFP gigabit ports, then two ten-gigabit uplinks.
    if p == VLAN1:
        return "Vlan1", "Vl1"
    if p == NULL0:
        return "Null0", "Nu0"
    if p <= 24:
        return "GigabitEthernet1/%d" % p, "Gi1/%d" % p
    return "TenGigabitEthernet1/%d" % (p - 24), "Te1/%d" % (p - 24)


def port_up(p):
    # Port 6 is administratively down yet reports up: the panel shows it disabled.
    return p in (1, 2, 5, 6, 7, 9, 12, 17, 25, VLAN1, NULL0)


def port_admin_up(p):
    return p not in (6, 10, 20)


def mac(p):
    return "70 1f 53 a4 1c %02x" % (0x80 + p)


def build(clock, rows, with_dynamic=True):
    """Returns {oid tuple: (type, value text)} for the instant the clock shows; without
    with_dynamic only the objects that never change (edge values, large table)."""
    t = clock.elapsed()
    objs = {}

    def put(oid, typ, val):
        objs[tuple(oid)] = (typ, str(val))

    if with_dynamic:
        build_switch(t, put)
    build_static(rows, put)
    return objs


def build_switch(t, put):
    """The switch's objects at t seconds after the start."""
    # --- IF-MIB ifNumber, ifTable ---
    put(IF_TABLE + (1, 0), "integer", len(INTERFACES))
    entry = IF_TABLE + (2, 1)
    xentry = IF_X_TABLE + (1, 1, 1)
    for p in INTERFACES:
        long_name, short_name = port_name(p)
        up = port_up(p)
        ten = PORTS - 2 < p <= PORTS
        speed = 10000000000 if ten else 1000000000
        if p == NULL0:
            in_rate = out_rate = pkt_rate = 0
        elif up:
            # Octet rates in bytes per second; bases sit close to 2^32 so the 32-bit
            # counters wrap within seconds of the start.
            in_rate = 1250000 * (p % 7 + 1)
            out_rate = 900000 * (p % 5 + 1)
            pkt_rate = 800 + 37 * p
        else:
            in_rate = out_rate = pkt_rate = 0
        hc_in = (0x00000003FFFFFFFF - 4 * in_rate + 977 * p + int(in_rate * t)) % WRAP64
        hc_out = (0x0000000AFFFFFFFF - 9 * out_rate + 331 * p + int(out_rate * t)) % WRAP64
        in_pkts = (WRAP32 - 3000 * p + int(pkt_rate * t)) % WRAP32
        out_pkts = (WRAP32 // 2 + 1000 * p + int(pkt_rate * 0.8 * t)) % WRAP32
        mcast = (400 * p + int((pkt_rate // 50) * t)) % WRAP32
        bcast = (120 * p + int((pkt_rate // 200) * t)) % WRAP32
        errors = (p * 3 if p in (5, 12) else 0) + (int(t / 7) if p == 12 else 0)
        cols = {
            1: ("integer", p),
            2: ("string", long_name),
            3: ("integer", {VLAN1: 53, NULL0: 1}.get(p, 6)),
            4: ("integer", 1500),
            5: ("gauge", 4294967295 if ten else speed),
            6: ("octet", mac(p)),
            7: ("integer", 1 if port_admin_up(p) else 2),
            8: ("integer", 1 if up else 2),
            9: ("timeticks", 4200 + 17 * p if up else 0),
            10: ("counter", hc_in % WRAP32),
            11: ("counter", in_pkts),
            12: ("counter", (mcast + bcast) % WRAP32),
            13: ("counter", 0),
            14: ("counter", errors % WRAP32),
            15: ("counter", 0),
            16: ("counter", hc_out % WRAP32),
            17: ("counter", out_pkts),
            18: ("counter", (mcast // 2) % WRAP32),
            19: ("counter", 2 if p == 7 else 0),
            20: ("counter", 0),
            21: ("gauge", 0),
            22: ("objectid", ".0.0"),
        }
        for c, (typ, val) in cols.items():
            put(entry + (c, p), typ, val)
        xcols = {
            1: ("string", short_name),
            2: ("counter", mcast),
            3: ("counter", bcast),
            4: ("counter", (mcast // 2) % WRAP32),
            5: ("counter", (bcast // 3) % WRAP32),
            6: ("counter64", hc_in),
            7: ("counter64", (0x100000000 + in_pkts) % WRAP64),
            8: ("counter64", mcast),
            9: ("counter64", bcast),
            10: ("counter64", hc_out),
            11: ("counter64", (0x200000000 + out_pkts) % WRAP64),
            12: ("counter64", mcast // 2),
            13: ("counter64", bcast // 3),
            14: ("integer", 1),
            15: ("gauge", 10000 if ten else 1000),
            16: ("integer", 2),
            17: ("integer", 1),
            18: ("string", "Drovane LAN %d" % p if p <= 24
                  else "Uplink %d" % (p - 24) if p <= PORTS else ""),
            19: ("timeticks", 0),
        }
        for c, (typ, val) in xcols.items():
            put(xentry + (c, p), typ, val)

    # --- ENTITY-MIB entPhysicalTable ---
    ent = ENTITY + (1, 1, 1, 1)
    entities = [
        # index, descr, vendor type, contained in, class, rel pos, name, hw, fw, sw, serial, model, fru
        (1, "IE-3300-8T2S", (1, 3, 6, 1, 4, 1, 9, 12, 3, 1, 3, 2085), 0, 3, -1,
         "1", "V02", "17.9.4a", "17.9.4a", "FDO2631M0AB", "IE-3300-8T2S", 2),
        (2, "Expansion Module", (1, 3, 6, 1, 4, 1, 9, 12, 3, 1, 9, 3231), 1, 9, 1,
         "Expansion 1", "V01", "", "", "FDO2631M1CD", "IEM-3300-16T", 1),
        (3, "Power Supply A", (1, 3, 6, 1, 4, 1, 9, 12, 3, 1, 6, 445), 1, 6, 2,
         "PS A", "", "", "", "", "", 2),
        (1006, "Temperature Sensor", (1, 3, 6, 1, 4, 1, 9, 12, 3, 1, 8, 43), 1, 8, 3,
         "SW#1, Sensor#1", "", "", "", "", "", 2),
    ]
    for (i, descr, vtype, cont, cls, rel, name, hw, fw, sw, serial, model, fru) in entities:
        cols = {
            2: ("string", descr),
            3: ("objectid", oid_text(vtype)),
            4: ("integer", cont),
            5: ("integer", cls),
            6: ("integer", rel),
            7: ("string", name),
            8: ("string", hw),
            9: ("string", fw),
            10: ("string", sw),
            11: ("string", serial),
            12: ("string", "Cisco Systems, Inc." if i == 1 else ""),
            13: ("string", model),
            16: ("integer", fru),
        }
        for c, (typ, val) in cols.items():
            put(ent + (c, i), typ, val)

    # --- CISCO-PROCESS-MIB cpmCPUTotalTable (5-second and 1-minute figures move) ---
    cpu = CISCO + (109, 1, 1, 1, 1)
    step = int(t / 5)
    busy5 = 6 + (step * 7) % 23
    busy1 = 9 + (step // 12 * 5) % 9
    busy5m = 11
    mem_used = 402113 + (step * 911) % 30000
    cols = {
        2: ("integer", 1000), 3: ("gauge", busy5), 4: ("gauge", busy1), 5: ("gauge", busy5m),
        6: ("gauge", busy5), 7: ("gauge", busy1), 8: ("gauge", busy5m), 9: ("integer", 5),
        12: ("gauge", mem_used), 13: ("gauge", 1632000 - mem_used),
    }
    for c, (typ, val) in cols.items():
        put(cpu + (c, 1), typ, val)

    # --- CISCO-MEMORY-POOL-MIB ciscoMemoryPoolTable ---
    pool = CISCO + (48, 1, 1, 1)
    proc_used = 233885912 + (step * 4096) % 1048576
    pools = [(1, "Processor", 0, proc_used, 1401638400 - proc_used, 1398915072),
             (2, "lsmpi_io", 0, 6294304, 824, 412)]
    for (i, name, alt, used, free, largest) in pools:
        cols = {2: ("string", name), 3: ("integer", alt), 4: ("integer", 1),
                5: ("gauge", used), 6: ("gauge", free), 7: ("gauge", largest)}
        for c, (typ, val) in cols.items():
            put(pool + (c, i), typ, val)

    # --- CISCO-ENHANCED-MEMPOOL-MIB cempMemPoolTable ---
    cemp = CISCO + (221, 1, 1, 1, 1)
    for (i, name, alt, used, free, largest) in pools:
        cols = {2: ("integer", 2 if i == 1 else 21), 3: ("string", name), 5: ("integer", 1),
                7: ("gauge", used), 8: ("gauge", free), 17: ("gauge", largest),
                18: ("counter64", used), 20: ("counter64", free)}
        for c, (typ, val) in cols.items():
            put(cemp + (c, 1000, i), typ, val)

    # --- CISCO-ENVMON-MIB ---
    env = CISCO + (13, 1)
    put(env + (1, 0), "integer", 55)
    volt = env + (2, 1)
    for c, (typ, val) in {2: ("string", "Internal 3.3V"), 3: ("integer", 3312),
                          4: ("integer", 3135), 5: ("integer", 3465), 7: ("integer", 1)}.items():
        put(volt + (c, 1), typ, val)
    temp = env + (3, 1)
    celsius = 38 + (step // 6) % 3
    for c, (typ, val) in {2: ("string", "SW#1, Sensor#1, GREEN"), 3: ("gauge", celsius),
                          4: ("integer", 80), 5: ("integer", 0), 6: ("integer", 1)}.items():
        put(temp + (c, 1006), typ, val)
    fan = env + (4, 1)
    for (i, descr, state) in [(1, "Switch#1, Fan#1", 1), (2, "Switch#1, Fan#2", 2)]:
        put(fan + (2, i), "string", descr)
        put(fan + (3, i), "integer", state)
    supply = env + (5, 1)
    for (i, descr, state, source) in [(1, "Power Supply A", 1, 4), (2, "Power Supply B", 5, 1)]:
        for c, (typ, val) in {2: ("string", descr), 3: ("integer", state),
                              4: ("integer", source)}.items():
            put(supply + (c, i), typ, val)

    # --- CISCO-ERR-DISABLE-MIB cErrDisableIfStatusTable: ports shut by BPDU guard ---
    errd = CISCO + (548, 1, 3, 1, 1)
    for p in ERR_DISABLED:
        put(errd + (2, p, 0), "integer", 3)
        put(errd + (3, p, 0), "gauge", 240)

    # --- IGMP snooping (global flag, per-VLAN table) ---
    snoop = CISCO + (263, 1, 1)
    put(snoop + (1, 1, 0), "integer", 1)
    vlans = [(1, 1, "0.0.0.0", 2), (10, 1, "192.168.10.1", 2), (20, 2, "0.0.0.0", 3)]
    for (vlan, enabled, querier, version) in vlans:
        put(snoop + (2, 1, 1, vlan), "integer", enabled)
        put(snoop + (2, 1, 4, vlan), "ipaddress", querier)
        put(snoop + (2, 1, 7, vlan), "integer", version)

    # --- IGMP-STD-MIB igmpInterfaceTable: indexed by ifIndex alone ---
    igmp_if = IGMP_MIB + (1, 1, 1)
    for (ifindex, querier) in [(7, "192.168.10.1"), (VLAN1, "192.168.1.1")]:
        for c, (typ, val) in {2: ("gauge", 125), 3: ("integer", 1), 4: ("gauge", 2),
                              5: ("ipaddress", querier), 6: ("gauge", 100),
                              7: ("timeticks", 720000)}.items():
            put(igmp_if + (c, ifindex), typ, val)

    # --- IGMP-STD-MIB igmpCacheTable: the memberships, indexed by group address and ifIndex ---
    igmp = IGMP_MIB + (1, 2, 1)
    groups = [((239, 1, 1, 1), VLAN1, "192.168.10.21", 12000),
              ((239, 1, 1, 2), 7, "192.168.10.34", 6100),
              ((224, 0, 1, 129), VLAN1, "192.168.10.50", 95000)]
    for (g, ifindex, reporter, up_time) in groups:
        idx = g + (ifindex,)
        put(igmp + (3,) + idx, "integer", 2)
        put(igmp + (4,) + idx, "ipaddress", reporter)
        put(igmp + (5,) + idx, "timeticks", up_time)
        put(igmp + (6,) + idx, "timeticks", 26000)
        put(igmp + (7,) + idx, "integer", 1)



def build_static(rows, put):
    """Objects that never change: format edge cases and the large benchmark table."""
    # --- Values at the edges of the output formats (strings, hex, signs, limits) ---
    edge = EDGE_TABLE
    edges = [
        ("string", ""), ("string", 'quote " and back\\slash'), ("string", "tab\there"),
        ("string", "  leading and trailing  "), ("octet", "ff fe 41"),
        ("octet", " ".join("%02x" % b for b in range(16))),
        ("octet", " ".join("%02x" % (b * 7 % 256) for b in range(37))),
        ("octet", "c3 a9 74 c3 a9"), ("octet", "41 42 00 43"), ("octet", ""),
        ("integer", -1), ("integer", -2147483648), ("integer", 2147483647),
        ("gauge", 4294967295), ("counter", 0), ("counter64", 18446744073709551615),
        ("timeticks", 0), ("timeticks", 8640000), ("timeticks", 17280001),
        ("timeticks", 4294967295), ("ipaddress", "0.0.0.0"), ("ipaddress", "255.255.255.255"),
        ("objectid", ".1.3.6.1.4.1.9.1.2646"), ("objectid", ".1.3.6.1.2.1.1.4294967295"),
        ("octet", "61 62 63 00"), ("octet", "0a 41 0d 0a"), ("octet", "41 7f"),
        ("octet", " ".join("%02x" % (0x80 + b) for b in range(32))),
    ]
    for i, (typ, val) in enumerate(edges, start=1):
        put(edge + (i, 0), typ, val)

    # --- Large table for walk benchmarks ---
    for r in range(1, rows + 1):
        put(BIG_TABLE + (1, r), "integer", r)


class Source:
    def __init__(self, root, control, rows):
        self.root = root
        self.clock = Clock(control)
        self.rows = rows
        self._cache_key = None
        self._keys = []
        self._objs = {}
        # Under our private enterprise nothing changes with time: build it once.
        self.dynamic = root is None or root[:len(PRIVATE)] != PRIVATE

    def _load(self):
        self.clock.refresh()
        # Rebuilding is cheap next to snmpd's own work, but a benchmark walk asks for
        # thousands of objects a second: rebuild at most every 100 ms or on a freeze change.
        key = (self.clock.frozen, self.clock.start,
               None if self.clock.frozen is not None else int(time.time() * 10))
        if not self.dynamic and self._cache_key is not None:
            return
        if key == self._cache_key:
            return
        self._cache_key = key
        objs = build(self.clock, self.rows, self.dynamic)
        if self.root is not None:
            n = len(self.root)
            objs = {k: v for k, v in objs.items() if k[:n] == self.root}
        self._objs = objs
        self._keys = sorted(objs)

    def get(self, oid):
        self._load()
        v = self._objs.get(oid)
        return (oid,) + v if v else None

    def getnext(self, oid):
        self._load()
        i = bisect.bisect_right(self._keys, oid)
        if i >= len(self._keys):
            return None
        k = self._keys[i]
        return (k,) + self._objs[k]


def serve(src):
    out = sys.stdout
    inp = sys.stdin
    while True:
        line = inp.readline()
        if not line:
            return
        cmd = line.strip().lower()
        if cmd == "ping":
            out.write("PONG\n")
        elif cmd in ("get", "getnext"):
            oid = parse_oid(inp.readline())
            found = None
            if oid is not None:
                found = src.get(oid) if cmd == "get" else src.getnext(oid)
            if found:
                out.write("%s\n%s\n%s\n" % (oid_text(found[0]), found[1], found[2]))
            else:
                out.write("NONE\n")
        elif cmd == "set":
            inp.readline()
            inp.readline()
            out.write("not-writable\n")
        elif cmd == "":
            continue
        else:
            out.write("NONE\n")
        out.flush()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root")
    ap.add_argument("--control")
    ap.add_argument("--rows", type=int, default=0)
    ap.add_argument("--dump", action="store_true")
    a = ap.parse_args()
    root = parse_oid(a.root) if a.root else None
    src = Source(root, a.control, max(0, a.rows))
    if a.dump:
        src._load()
        for k in src._keys:
            typ, val = src._objs[k]
            print("%s %s %s" % (oid_text(k), typ, val))
        return
    try:
        serve(src)
    except (BrokenPipeError, KeyboardInterrupt):
        pass


if __name__ == "__main__":
    main()
