"""Opens a connection to X display N over its local socket, with the given
MIT-MAGIC-COOKIE-1 (hex) or none, and prints the server's answer: 1 when it
accepts the client, 0 when it refuses it."""
import socket
import struct
import sys

display = sys.argv[1]
cookie = sys.argv[2] if len(sys.argv) > 2 else ""
name = b"MIT-MAGIC-COOKIE-1" if cookie else b""
data = bytes.fromhex(cookie) if cookie else b""


def pad(b):
    return b + b"\0" * ((4 - len(b) % 4) % 4)


s = socket.socket(socket.AF_UNIX)
s.connect("/tmp/.X11-unix/X" + display)
s.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, len(name), len(data)) + pad(name) + pad(data))
answer = s.recv(1)
print(answer[0] if answer else -1)
