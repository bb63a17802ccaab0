#!/usr/bin/python3
"""HTTP server for the download tests: serves the files of ROOT on 127.0.0.1 with crafted replies.

With "--tls CERT KEY" after ROOT it speaks HTTPS instead, with the certificate chain of the PEM
file CERT and its key KEY (a client that refuses the certificate just ends the connection).

Prints "PORT n" once it listens, then serves until it is killed or its standard input closes.
Every reply closes its connection. Paths (NAME is a file of ROOT):
  /len/NAME      200 with Content-Length           /nolen/NAME    200 without it, ended by the close
  /chunked/NAME  HTTP/1.1 chunked, odd chunk sizes  /redirect/NAME 302 to /len/NAME
  /loop/a, /loop/b  302 to each other              /noloc         302 without Location
  /auth/NAME     401 unless Basic ann:secret        /missing       404
  /gzip/NAME     Content-Encoding: gzip             /nothttp       a reply that is not HTTP
  /longheader    a 2 KB header line                 /empty         200 with Content-Length: 0
  /stall/NAME    header and 100 bytes, then silence /early/NAME    full length announced, half sent
  /slow/NAME     200 bytes every 50 ms              /echo/...      the request head as the body
"""
import base64
import os
import socket
import ssl
import sys
import threading
import time

ROOT = sys.argv[1]
TLS = None
if len(sys.argv) >= 5 and sys.argv[2] == "--tls":
    TLS = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    TLS.load_cert_chain(sys.argv[3], sys.argv[4])
SCHEME = "https" if TLS else "http"
STALL_LIMIT = 30.0  # a stalled reply gives up after this many seconds


def read_head(conn):
    data = b""
    conn.settimeout(10)
    while b"\r\n\r\n" not in data and len(data) < 65536:
        part = conn.recv(4096)
        if not part:
            break
        data += part
    return data.decode("latin-1")


def body_of(name):
    with open(os.path.join(ROOT, os.path.basename(name)), "rb") as f:
        return f.read()


def reply(conn, status, headers, body=b""):
    head = "HTTP/1.0 %s\r\n" % status + "".join("%s: %s\r\n" % h for h in headers) + "\r\n"
    conn.sendall(head.encode("latin-1") + body)


def handle(conn, port):
    head = read_head(conn)
    line = head.split("\r\n", 1)[0]
    parts = line.split(" ")
    path = parts[1] if len(parts) > 1 else "/"
    kind, _, name = path.lstrip("/").partition("/")
    base = "%s://127.0.0.1:%d" % (SCHEME, port)
    if kind == "len":
        body = body_of(name)
        reply(conn, "200 OK", [("Content-Length", len(body)), ("Content-Type", "text/plain")], body)
    elif kind == "nolen":
        reply(conn, "200 OK", [("Content-Type", "text/plain")], body_of(name))
    elif kind == "chunked":
        body = body_of(name)
        out = b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
        at, size = 0, 1
        while at < len(body):
            piece = body[at:at + size]
            out += b"%x;ext=1\r\n" % len(piece) + piece + b"\r\n"
            at += len(piece)
            size = size * 3 + 7
        out += b"0\r\nX-Trailer: done\r\n\r\n"
        conn.sendall(out)
    elif kind == "redirect":
        reply(conn, "302 Found", [("Location", base + "/len/" + name)])
    elif kind == "loop":
        reply(conn, "302 Found", [("Location", base + "/loop/" + ("b" if name == "a" else "a"))])
    elif kind == "noloc":
        reply(conn, "302 Found", [])
    elif kind == "auth":
        wanted = "Authorization: Basic " + base64.b64encode(b"ann:secret").decode()
        if wanted in head.split("\r\n"):
            body = body_of(name)
            reply(conn, "200 OK", [("Content-Length", len(body))], body)
        else:
            reply(conn, "401 Unauthorized", [("WWW-Authenticate", 'Basic realm="t"')])
    elif kind == "missing":
        reply(conn, "404 Not Found", [])
    elif kind == "gzip":
        reply(conn, "200 OK", [("Content-Encoding", "gzip"), ("Content-Length", 10)], b"\x1f\x8b" + b"\0" * 8)
    elif kind == "nothttp":
        conn.sendall(b"220 this is a mail server\r\n\r\n")
    elif kind == "longheader":
        reply(conn, "200 OK", [("X-Long", "x" * 2048), ("Content-Length", 5)], b"hello")
    elif kind == "empty":
        reply(conn, "200 OK", [("Content-Length", 0)])
    elif kind == "stall":
        body = body_of(name)
        reply(conn, "200 OK", [("Content-Length", len(body))], body[:100])
        wait_for_close(conn, STALL_LIMIT)
    elif kind == "early":
        body = body_of(name)
        reply(conn, "200 OK", [("Content-Length", len(body))], body[:len(body) // 2])
    elif kind == "slow":
        body = body_of(name)
        reply(conn, "200 OK", [("Content-Length", len(body))])
        for at in range(0, len(body), 200):
            conn.sendall(body[at:at + 200])
            time.sleep(0.05)
    elif kind == "echo":
        body = head.encode("latin-1")
        reply(conn, "200 OK", [("Content-Length", len(body))], body)
    else:
        reply(conn, "404 Not Found", [])


def wait_for_close(conn, limit):
    conn.settimeout(0.2)
    end = time.time() + limit
    while time.time() < end:
        try:
            if not conn.recv(1024):
                return
        except socket.timeout:
            pass
        except OSError:
            return


def serve_one(conn, port):
    try:
        if TLS:
            conn.settimeout(10)
            conn = TLS.wrap_socket(conn, server_side=True)
        handle(conn, port)
    except OSError:
        pass
    finally:
        try:
            conn.close()
        except OSError:
            pass


def main():
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(50)
    port = server.getsockname()[1]
    print("PORT %d" % port, flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve_one, args=(conn, port), daemon=True).start()


if __name__ == "__main__":
    main()
