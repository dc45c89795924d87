#!/usr/bin/env python3
"""The Wine check's censor: one TLS port on loopback that reads the name in
each ClientHello (SNI) and, per name, serves a certificate of the test
authority (tests/fixtures/censor), resets the connection, presents a
certificate for another name, or never answers: what the unit tests' censor
stand-in does, for a panel that runs under Wine and resolves the names
through /etc/hosts.

A name given with --pass is served while a live engine stand-in runs with
the given arguments in a row. Wine shows a Windows process's command line
as its Linux argv, so the censor finds the engine among the live processes
whose first argument is ENGINE (its Windows path), asking nothing of it.

  wine-censor.py PORT CERT_DIR ENGINE LOG NAME=VERDICT... [--pass NAME=ARG,ARG...]

VERDICT: serve, cut, wrong, silent. Unlisted names are cut. Every decision
is one line in LOG: "<name> <verdict>".
"""
import os
import socket
import ssl
import struct
import sys
import threading

port, cert_dir, engine, log_path = int(sys.argv[1]), sys.argv[2], sys.argv[3].lower(), sys.argv[4]
verdicts, passes = {}, {}
rest = sys.argv[5:]
while rest:
    item = rest.pop(0)
    if item == "--pass":
        name, args = rest.pop(0).split("=", 1)
        passes[name] = args.split(",")
    else:
        name, verdict = item.split("=", 1)
        verdicts[name] = verdict

log_lock = threading.Lock()
held = []


def log(line):
    with log_lock, open(log_path, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def context(name):
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(os.path.join(cert_dir, name + ".pem"), os.path.join(cert_dir, name + ".key"))
    return ctx


served, wrong = context("platforms"), context("wrong-name")


def engine_args():
    """The arguments of a live engine stand-in, None when none runs."""
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % pid, "rb") as f:
                if f.read().rsplit(b")", 1)[1].split()[0] == b"Z":
                    continue
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv = [a.decode("utf-8", "replace") for a in f.read().split(b"\0")]
        except (OSError, IndexError):
            continue
        while argv and not argv[-1]:
            argv.pop()
        if argv and argv[0].lower() == engine:
            return argv[1:]
    return None


def holds(have, want):
    return any(have[i:i + len(want)] == want for i in range(len(have) - len(want) + 1))


def sni_of(data):
    """The name in a ClientHello; None while incomplete, "" when there is none."""
    if len(data) < 5:
        return None
    if data[0] != 0x16:
        return ""
    end = 5 + struct.unpack(">H", data[3:5])[0]
    if len(data) < end:
        return None
    p = 5 + 4 + 2 + 32
    try:
        p += 1 + data[p]
        p += 2 + struct.unpack(">H", data[p:p + 2])[0]
        p += 1 + data[p]
        ext_end = min(end, p + 2 + struct.unpack(">H", data[p:p + 2])[0])
        p += 2
        while p + 4 <= ext_end:
            kind, length = struct.unpack(">HH", data[p:p + 4])
            p += 4
            if kind == 0 and data[p + 2] == 0:
                n = struct.unpack(">H", data[p + 3:p + 5])[0]
                return data[p + 5:p + 5 + n].decode("ascii", "replace")
            p += length
    except (IndexError, struct.error):
        pass
    return ""


def handle(conn):
    conn.settimeout(10)
    name = None
    try:
        while name is None:
            data = conn.recv(16384, socket.MSG_PEEK)
            if not data:
                conn.close()
                return
            name = sni_of(data)
            if name is None:
                threading.Event().wait(0.02)
    except OSError:
        conn.close()
        return
    verdict = verdicts.get(name, "cut")
    args = engine_args()
    if name in passes and args is not None and holds(args, passes[name]):
        verdict = "serve"
    log("%s %s %s" % (name, verdict, " ".join(args) if args else "-"))
    if verdict == "silent":
        held.append(conn)
        return
    if verdict == "cut":
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        conn.close()
        return
    try:
        tls = (wrong if verdict == "wrong" else served).wrap_socket(conn, server_side=True)
        tls.recv(1)
        tls.close()
    except (OSError, ssl.SSLError):
        conn.close()


server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
server.bind(("127.0.0.1", port))
server.listen(64)
log("listening")
while True:
    c, _ = server.accept()
    threading.Thread(target=handle, args=(c,), daemon=True).start()
