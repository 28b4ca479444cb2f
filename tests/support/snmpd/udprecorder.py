#!/usr/bin/python3
"""UDP recorder between an SNMP manager and an agent on loopback.

    udprecorder.py --forward PORT

Binds 127.0.0.1 on a free port and prints "port N" once it listens. Every datagram from a
manager is printed as "request <hex>" and passed on to 127.0.0.1:PORT; every answer from
there is printed as "response <hex>" and passed back to the manager that asked last.
Ends when its standard input closes.
"""
import argparse
import os
import select
import socket
import sys


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--forward", type=int, required=True)
    a = ap.parse_args()

    front = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    front.bind(("127.0.0.1", 0))
    back = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    back.bind(("127.0.0.1", 0))
    agent = ("127.0.0.1", a.forward)
    manager = None
    out = sys.stdout
    out.write("port %d\n" % front.getsockname()[1])
    out.flush()
    stdin = sys.stdin.fileno()
    while True:
        ready, _, _ = select.select([front, back, stdin], [], [])
        if stdin in ready:
            if not os.read(stdin, 4096):
                return
        if front in ready:
            data, manager = front.recvfrom(65535)
            out.write("request %s\n" % data.hex())
            out.flush()
            back.sendto(data, agent)
        if back in ready:
            data, sender = back.recvfrom(65535)
            if sender != agent or manager is None:
                continue
            out.write("response %s\n" % data.hex())
            out.flush()
            front.sendto(data, manager)


if __name__ == "__main__":
    try:
        main()
    except (BrokenPipeError, KeyboardInterrupt):
        pass
