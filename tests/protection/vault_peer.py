#!/usr/bin/python3
"""Independent writer and reader of vault documents and Fernet tokens, built on Debian's
python3-cryptography and python3-argon2, for the interoperability tests.

  vault_peer.py write   < [order, ...]          -> [document, ...]
  vault_peer.py read    < {"document", "password"} -> {"text", "canonical"}
  vault_peer.py fernet  < {"key", "decrypt": [token...], "encrypt": [text...]}
                                               -> {"plain": [...], "tokens": [...], "timestamps": [...]}
All values travel as JSON on standard input and output.
"""
import base64
import json
import os
import sys

from argon2.low_level import Type, hash_secret_raw
from cryptography.fernet import Fernet
from cryptography.hazmat.primitives import hashes
from cryptography.hazmat.primitives.ciphers.aead import AESGCM
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC


def derive(password, salt, derive_spec):
    if derive_spec["type"] == "argon2id":
        return hash_secret_raw(password.encode(), salt, time_cost=derive_spec["time_cost"],
                               memory_cost=derive_spec["memory_cost"],
                               parallelism=derive_spec["parallelism"], hash_len=32,
                               type=Type.ID, version=19)
    kdf = PBKDF2HMAC(algorithm=hashes.SHA256(), length=32, salt=salt,
                     iterations=derive_spec["iterations"])
    return kdf.derive(password.encode())


def write(order):
    salt = os.urandom(16)
    nonce = os.urandom(12)
    key = derive(order["password"], salt, order["derive"])
    plaintext = order["text"].encode("latin-1" if order.get("raw_text_latin1") else "utf-8")
    ciphertext = AESGCM(key).encrypt(nonce, plaintext, None)
    doc = {"kdf": order["kdf"]}
    if "kdf_params" in order:
        doc["kdf_params"] = order["kdf_params"]
    doc["salt"] = base64.b64encode(salt).decode()
    doc["nonce"] = base64.b64encode(nonce).decode()
    doc["ciphertext"] = base64.b64encode(ciphertext).decode()
    doc.update(order.get("extra", {}))
    if order.get("noisy_base64"):
        # Characters outside the alphabet, which readers skip.
        for member in ("salt", "nonce", "ciphertext"):
            value = doc[member]
            doc[member] = value[:4] + "\n*" + value[4:]
    return json.dumps(doc)


def read(request):
    document = request["document"]
    doc = json.loads(document)
    salt = base64.b64decode(doc["salt"])
    nonce = base64.b64decode(doc["nonce"])
    ciphertext = base64.b64decode(doc["ciphertext"])
    params = doc["kdf_params"]
    if doc["kdf"] == "argon2id":
        derivation = {"type": "argon2id", **params}
    else:
        derivation = {"type": "pbkdf2", **params}
    key = derive(request["password"], salt, derivation)
    text = AESGCM(key).decrypt(nonce, ciphertext, None).decode("utf-8")
    return {"text": text, "canonical": json.dumps(doc) == document}


def fernet(request):
    f = Fernet(request["key"].encode())
    tokens = [t.encode() for t in request.get("decrypt", [])]
    made = [f.encrypt_at_time(t.encode(), 1700000000).decode() for t in request.get("encrypt", [])]
    return {
        "plain": [f.decrypt(t).decode("utf-8") for t in tokens],
        "timestamps": [f.extract_timestamp(t) for t in tokens],
        "tokens": made,
    }


def main():
    request = json.load(sys.stdin)
    command = sys.argv[1]
    if command == "write":
        result = [write(order) for order in request]
    elif command == "read":
        result = read(request)
    else:
        result = fernet(request)
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
