#!/usr/bin/python3
"""The same reply bytes through python3-ncclient: its NETCONF 1.0 session parser (the
framing at "]]>]]>") fed in pieces, then RPCReply.parse on the message.

    ncclient_bench.py REPLY_FILE PIECE_BYTES REPEAT
Prints "ncclient MB/s: <figure>" (best of REPEAT), or "ncclient: unavailable (<why>)".
"""
import io
import sys
import time

try:
    from ncclient.operations.rpc import RPCReply
    from ncclient.transport.parser import DefaultXMLParser
    from ncclient.transport.session import NetconfBase
except Exception as e:  # the package is a test dependency only
    print("ncclient: unavailable (%s)" % e)
    sys.exit(0)


class Session:
    """What DefaultXMLParser needs of a session."""

    def __init__(self):
        self._buffer = io.BytesIO()
        self._base = NetconfBase.BASE_10
        self.messages = []

    def _dispatch_message(self, raw):
        self.messages.append(raw)


def main():
    data = open(sys.argv[1], "rb").read()
    piece = int(sys.argv[2])
    repeat = int(sys.argv[3])
    best = None
    for _ in range(repeat):
        s = Session()
        p = DefaultXMLParser(s)
        start = time.perf_counter()
        for at in range(0, len(data), piece):
            p.parse(data[at:at + piece])
        if len(s.messages) != 1:
            print("ncclient: unavailable (framed %d messages)" % len(s.messages))
            return 0
        reply = RPCReply(s.messages[0], huge_tree=True)
        reply.parse()
        if not reply.ok:
            print("ncclient: unavailable (reply not ok)")
            return 0
        took = time.perf_counter() - start
        best = took if best is None else min(best, took)
    print("ncclient MB/s: %.1f" % (len(data) / 1e6 / best))
    return 0


if __name__ == "__main__":
    sys.exit(main())
