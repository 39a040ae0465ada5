# Checks a report archive: its members in the order given, no damaged
# member, and a checksum member whose lines name every other member in order
# with its size and Adler-32. Prints what is wrong and exits 1.
import sys
import zipfile
import zlib

path, expected = sys.argv[1], [name for name in sys.argv[2].split(",") if name]
with zipfile.ZipFile(path) as archive:
    names = archive.namelist()
    if names != expected:
        sys.exit("members %r, expected %r" % (names, expected))
    damaged = archive.testzip()
    if damaged is not None:
        sys.exit("damaged member " + damaged)
    text = archive.read("report.checksum")
    lines = text.split(b";\r\n")
    if lines[-1] != b"":
        sys.exit("checksum text does not end with a line end: %r" % text)
    lines = lines[:-1]
    if len(lines) != len(names) - 1:
        sys.exit("%d checksum lines for %d members" % (len(lines), len(names)))
    for name, line in zip(names, lines):
        data = archive.read(name)
        want = "%s:%08X:%08X" % (name, len(data) & 0xFFFFFFFF, zlib.adler32(data) & 0xFFFFFFFF)
        if line.decode("latin-1") != want:
            sys.exit("checksum line %r, expected %r" % (line, want))
