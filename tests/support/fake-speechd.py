#!/usr/bin/env python3
"""A stand-in for speech-dispatcher: speaks enough SSIP on a private unix socket for a
client library to connect and talk, and records what it is sent.

    fake-speechd.py SOCKET RECORD

Each command arrives as one line; RECORD gets "> COMMAND" for each, and "SAY text" for
each text spoken (its lines joined with a space), flushed at once. Every command is
answered as done."""
import os
import socket
import sys
import threading

path, record_path = sys.argv[1], sys.argv[2]
record = open(record_path, "a", buffering=1)
lock = threading.Lock()
serial = [0]


def note(line):
    with lock:
        record.write(line + "\n")
        record.flush()


def serve(conn):
    data = b""
    receiving = None

    def lines():
        nonlocal data
        while True:
            while b"\r\n" not in data:
                chunk = conn.recv(4096)
                if not chunk:
                    return
                data += chunk
            line, data = data.split(b"\r\n", 1)
            yield line.decode("utf-8", "replace")

    for line in lines():
        if receiving is not None:
            if line == ".":
                note("SAY " + " ".join(receiving))
                receiving = None
                with lock:
                    serial[0] += 1
                    number = serial[0]
                conn.sendall(b"225-%d\r\n225 OK MESSAGE QUEUED\r\n" % number)
            else:
                receiving.append(line[1:] if line.startswith("..") else line)
            continue
        note("> " + line)
        word = line.split(" ", 1)[0].upper()
        if word == "SPEAK":
            receiving = []
            conn.sendall(b"230 OK RECEIVING DATA\r\n")
        elif word == "QUIT":
            conn.sendall(b"231 HAPPY HACKING\r\n")
            break
        else:
            conn.sendall(b"200 OK\r\n")
    conn.close()


if os.path.exists(path):
    os.unlink(path)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(path)
server.listen(4)
note("LISTENING")
while True:
    conn, _ = server.accept()
    threading.Thread(target=serve, args=(conn,), daemon=True).start()
