#!/usr/bin/python3
"""A Pwned Passwords range service on loopback for the breach-check tests.

  hibp_server.py DIR

Creates a test CA and a server certificate for 127.0.0.1 with openssl in DIR (ca.pem is
what the client has to trust), then serves HTTPS on 127.0.0.1 and also listens on a
second port that accepts connections and stays silent. Prints "<https port> <silent port>"
and runs until standard input closes.

Every request answers with DIR/scenario.json ({"status": int, "body": str}) and is
appended to DIR/requests.jsonl as {"path", "headers"}.
"""
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

DIR = sys.argv[1]


def make_certificates():
    def openssl(*args):
        subprocess.run(["openssl", *args], cwd=DIR, check=True, capture_output=True)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    openssl("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
            "-subj", "/CN=Vellinor Test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    openssl("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(DIR, "server.ext"), "w") as ext:
        ext.write("basicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature\n"
                  "extendedKeyUsage=serverAuth\n"
                  "subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
            "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


class Handler(BaseHTTPRequestHandler):
    def do_GET(self):
        with open(os.path.join(DIR, "requests.jsonl"), "a") as log:
            log.write(json.dumps({"path": self.path, "request_line": self.requestline,
                                  "headers": dict(self.headers.items())}) + "\n")
        with open(os.path.join(DIR, "scenario.json")) as f:
            scenario = json.load(f)
        body = scenario["body"].encode()
        self.send_response(scenario["status"])
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def silent(listener):
    while True:
        conn, _ = listener.accept()
        threading.Thread(target=lambda c=conn: (time.sleep(6.5), c.close()), daemon=True).start()


def main():
    make_certificates()
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(DIR, "server.pem"), os.path.join(DIR, "server.key"))
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True,
                                        do_handshake_on_connect=False)
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    threading.Thread(target=silent, args=(listener,), daemon=True).start()
    print(server.server_address[1], listener.getsockname()[1], flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
