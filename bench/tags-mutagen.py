#!/usr/bin/python3
# What a user would write instead of brisko --tags: one pass over a plain M3U,
# each file's artist, title and length read with mutagen, one line each.
import os
import sys

import mutagen

playlist = sys.argv[1]
folder = os.path.dirname(os.path.abspath(playlist))
out = []
with open(playlist, encoding="utf-8", errors="replace") as lines:
    for line in lines:
        location = line.strip()
        if not location or location.startswith("#"):
            continue
        path = os.path.join(folder, location)
        title, length = os.path.splitext(os.path.basename(location))[0], ""
        try:
            media = mutagen.File(path, easy=True)
        except Exception:
            media = None
        if media is not None:
            tags = media.tags or {}
            names = [tags.get(key, [""])[0] for key in ("artist", "title")]
            if names[1]:
                title = " - ".join(name for name in names if name)
            if media.info is not None and media.info.length:
                length = str(int(media.info.length))
        out.append(title + "\t" + length)
sys.stdout.write("\n".join(out) + "\n")
