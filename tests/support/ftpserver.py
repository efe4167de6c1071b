#!/usr/bin/python3
"""FTP server for the tests: one user on a temporary root, every command logged.

Prints "PORT <n>" on stdout once it listens on 127.0.0.1. Each line of the log
file is "<session> <what>": "CONNECT", the command as received (the argument of
PASS masked), "REPLY <reply>", "RECEIVED <real path>", "CLOSE".
With --silent it accepts connections and never answers, for timeout tests.
It ends when its standard input closes, so it never outlives the test.
"""

import argparse
import itertools
import logging
import os
import socket
import sys
import threading

parser = argparse.ArgumentParser()
parser.add_argument("--root")
parser.add_argument("--user")
parser.add_argument("--password")
parser.add_argument("--log", required=True)
parser.add_argument("--silent", action="store_true")
args = parser.parse_args()

logging.basicConfig(level=logging.WARNING)
# Names are bytes to the system: they reach the disk and the log unchanged.


def exit_when_parent_goes():
    sys.stdin.buffer.read()
    os._exit(0)


threading.Thread(target=exit_when_parent_goes, daemon=True).start()
log = open(args.log, "a", buffering=1, encoding="utf-8", errors="surrogateescape")


def run_silent():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    held = []
    for session in itertools.count(1):
        conn, _ = listener.accept()
        held.append(conn)  # kept open, never answered
        log.write("%d CONNECT\n" % session)


def run_ftp():
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler
    from pyftpdlib.servers import FTPServer

    sessions = itertools.count(1)

    class LoggingHandler(FTPHandler):
        def on_connect(self):
            self.session = next(sessions)
            log.write("%d CONNECT\n" % self.session)

        def on_disconnect(self):
            log.write("%d CLOSE\n" % self.session)

        def pre_process_command(self, line, cmd, arg):
            shown = "PASS ******" if cmd == "PASS" else line
            log.write("%d %s\n" % (self.session, shown))
            super().pre_process_command(line, cmd, arg)

        def respond(self, resp, logfun=None):
            log.write("%d REPLY %s\n" % (self.session, resp))
            super().respond(resp)

        def on_file_received(self, file):
            log.write("%d RECEIVED %s\n" % (self.session, file))

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    LoggingHandler.authorizer = authorizer
    LoggingHandler.auth_failed_timeout = 0  # a refused login answers at once
    LoggingHandler.unicode_errors = "surrogateescape"
    server = FTPServer(("127.0.0.1", 0), LoggingHandler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


try:
    run_silent() if args.silent else run_ftp()
except KeyboardInterrupt:
    pass
