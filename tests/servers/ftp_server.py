#!/usr/bin/python3
"""FTP server for the download tests: serves ROOT read-only on 127.0.0.1.

Usage: ftp_server.py ROOT MODE LOG. Logins: anonymous, and user "ann" with password "secret".
MODE says how the reply that starts a transfer reads: "natural" as the server says it, "count"
a 150 reply with the byte count in parentheses, "nocount" a 150 reply without it. Every command
received is appended to LOG. Prints "PORT n" once it listens; ends when its standard input closes.
"""
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

ROOT, MODE, LOG = sys.argv[1], sys.argv[2], sys.argv[3]


class Handler(FTPHandler):
    banner = "test server ready."
    retr_size = None

    def pre_process_command(self, line, cmd, arg):
        with open(LOG, "a") as log:
            log.write(line + "\n")
        return super().pre_process_command(line, cmd, arg)

    def ftp_RETR(self, file):
        try:
            self.retr_size = os.path.getsize(file)
        except OSError:
            self.retr_size = None
        return super().ftp_RETR(file)

    def respond(self, resp, logfun=None):
        if MODE != "natural" and (resp.startswith("125 ") or resp.startswith("150 ")):
            if MODE == "count" and self.retr_size is not None:
                resp = "150 Opening BINARY mode data connection (%d bytes)." % self.retr_size
            else:
                resp = "150 File status okay; about to open data connection."
        return super().respond(resp) if logfun is None else super().respond(resp, logfun)


def main():
    authorizer = DummyAuthorizer()
    authorizer.add_user("ann", "secret", ROOT, perm="elr")
    authorizer.add_anonymous(ROOT, perm="elr")
    Handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    main()
