#!/usr/bin/env python3
"""A session bus that lets every client in and answers its Hello, and then
nothing ever again: a bus daemon that hangs once a client has connected.
Prints "ready" once it listens, then one line per message a client sends:
"CLIENT MEMBER" (the method or signal named in the message's header).

    hello_only_bus.py SOCKET_PATH
"""
import os
import socket
import struct
import sys
import threading

GUID = b"0123456789abcdef0123456789abcdef"
# Header fields: the member, and those of the reply to Hello.
MEMBER, REPLY_SERIAL, DESTINATION, SENDER, SIGNATURE = 3, 5, 6, 7, 8
print_lock = threading.Lock()


def say(line):
    with print_lock:
        print(line, flush=True)


def padded(data, boundary):
    return data + b"\0" * (-len(data) % boundary)


def string_field(code, text):
    raw = text.encode()
    return struct.pack("<BB", code, 1) + b"s\0" + struct.pack("<I", len(raw)) + raw + b"\0"


def hello_reply(serial, name):
    """The method return to Hello: the client's unique name."""
    fields = b""
    for field in (struct.pack("<BB", REPLY_SERIAL, 1) + b"u\0" + struct.pack("<I", serial),
                  string_field(DESTINATION, name),
                  string_field(SENDER, "org.freedesktop.DBus"),
                  struct.pack("<BB", SIGNATURE, 1) + b"g\0" + b"\x01s\0"):
        fields = padded(fields, 8) + field
    body = struct.pack("<I", len(name)) + name.encode() + b"\0"
    header = struct.pack("<cBBBIII", b"l", 2, 0, 1, len(body), 1, len(fields)) + fields
    return padded(header, 8) + body


def read_exactly(connection, buffer, size):
    while len(buffer) < size:
        data = connection.recv(65536)
        if not data:
            raise EOFError
        buffer += data
    return buffer


def member_of(header, fields_end):
    """The MEMBER field of a little-endian header, or "?"."""
    at = 16
    while at < fields_end:
        at += -at % 8
        code, signature_length = header[at], header[at + 1]
        signature = header[at + 2:at + 2 + signature_length]
        at += 3 + signature_length
        if signature in (b"s", b"o"):
            at += -at % 4
            (length,) = struct.unpack_from("<I", header, at)
            value = header[at + 4:at + 4 + length]
            at += 5 + length
            if code == MEMBER:
                return value.decode(errors="replace")
        elif signature == b"u":
            at += -at % 4 + 4
        elif signature == b"g":
            at += header[at] + 2
        else:
            return "?"
    return "?"


def serve(connection, name):
    buffer = b""
    try:
        buffer = read_exactly(connection, buffer, 1)[1:]  # the credentials byte
        while True:
            while b"\r\n" not in buffer:
                buffer = read_exactly(connection, buffer, len(buffer) + 1)
            line, buffer = buffer.split(b"\r\n", 1)
            if line.startswith(b"AUTH EXTERNAL ") or line.startswith(b"DATA"):
                connection.sendall(b"OK " + GUID + b"\r\n")
            elif line == b"AUTH":
                # A mechanism asked for by none: the ones offered, as a
                # daemon answers it.
                connection.sendall(b"REJECTED EXTERNAL\r\n")
            elif line.startswith(b"AUTH"):
                connection.sendall(b"DATA\r\n")
            elif line.startswith(b"NEGOTIATE_UNIX_FD"):
                connection.sendall(b"AGREE_UNIX_FD\r\n")
            elif line.startswith(b"BEGIN"):
                break
            else:
                connection.sendall(b"ERROR\r\n")
        answered = False
        while True:
            buffer = read_exactly(connection, buffer, 16)
            if buffer[0:1] != b"l":
                return  # only little-endian clients are expected here
            body_length, serial, fields_length = struct.unpack_from("<III", buffer, 4)
            fields_end = 16 + fields_length
            total = fields_end + (-fields_end % 8) + body_length
            buffer = read_exactly(connection, buffer, total)
            member = member_of(buffer, fields_end)
            say(f"{name} {member}")
            if not answered and member == "Hello":
                connection.sendall(hello_reply(serial, name))
                answered = True
            buffer = buffer[total:]
    except (EOFError, OSError):
        pass
    finally:
        connection.close()


def main():
    path = sys.argv[1]
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(16)
    say("ready")
    clients = 0
    while True:
        connection, _ = server.accept()
        clients += 1
        threading.Thread(target=serve, args=(connection, f":1.{clients}"), daemon=True).start()


if __name__ == "__main__":
    main()
