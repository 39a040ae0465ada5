# Serves a folder on 127.0.0.1 at a free port for a bounded time:
# serve_for.py FOLDER PORT_FILE SECONDS. The port is written to PORT_FILE
# once the server listens.
import functools
import http.server
import sys
import threading


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, format, *args):
        pass


folder, port_file, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
threading.Timer(seconds, server.shutdown).start()
with open(port_file + ".part", "w") as out:
    out.write(str(server.server_address[1]))
import os
os.rename(port_file + ".part", port_file)
server.serve_forever()
