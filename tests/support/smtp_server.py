#!/usr/bin/python3
"""A local SMTP server for the mail tests: 127.0.0.1 only, STARTTLS with the test's own
certificate, login required. Each message received is saved in OUT/<n>/: envelope.txt (sender,
then each recipient), headers.txt ("Name: value" decoded), body.txt and each attachment under
its file name. Prints the port on the first line of its output once it listens."""
import argparse
import email
import email.policy
import os
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Saver:
    def __init__(self, out):
        self.out = out
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        folder = os.path.join(self.out, str(self.count) + ".part")
        os.makedirs(folder)
        with open(os.path.join(folder, "envelope.txt"), "w") as f:
            f.write("\n".join([envelope.mail_from] + list(envelope.rcpt_tos)) + "\n")
        message = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        with open(os.path.join(folder, "headers.txt"), "w") as f:
            for name, value in message.items():
                f.write("%s: %s\n" % (name, value))
        with open(os.path.join(folder, "raw.eml"), "wb") as f:
            f.write(envelope.original_content)
        for part in message.walk():
            if part.is_multipart():
                continue
            name = part.get_filename()
            if name:
                with open(os.path.join(folder, "attachment-" + os.path.basename(name)), "wb") as f:
                    f.write(part.get_payload(decode=True))
            elif part.get_content_type() == "text/plain":
                with open(os.path.join(folder, "body.txt"), "w") as f:
                    f.write(part.get_content())
        os.rename(folder, os.path.join(self.out, str(self.count)))
        return "250 OK"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--login", default="")
    p.add_argument("--password-file", default="")
    a = p.parse_args()
    kwargs = {}
    if a.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(a.cert, a.key)
        kwargs.update(tls_context=context, require_starttls=True)
    if a.login:
        with open(a.password_file) as f:
            password = f.read().strip().encode()

        def check(server, session, envelope, mechanism, data):
            ok = data.login == a.login.encode() and data.password == password
            return AuthResult(success=ok, handled=False)

        kwargs.update(authenticator=check, auth_require_tls=bool(a.cert), auth_required=True)
    port = free_port()
    controller = Controller(Saver(a.out), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print(port, flush=True)
    try:
        sys.stdin.read()  # runs until the test closes its end
    finally:
        controller.stop()


if __name__ == "__main__":
    main()
