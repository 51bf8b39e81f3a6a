#!/usr/bin/python3
"""Renames the MP3 files of a folder after their tags, as "01 - Artist - Title.mp3".

The same job as `kolvane-cli rename --tags "{artist} - {title}" --number --extension`,
written as a user would write it with mutagen: the benchmark's peer.
Usage: mutagen_rename.py FOLDER
"""
import os
import sys

from mutagen.easyid3 import EasyID3
from mutagen.id3 import ID3NoHeaderError


def tag_text(tags, key, default):
    values = tags.get(key) if tags else None
    text = values[0].strip() if values else ""
    return text or default


def main():
    folder = sys.argv[1]
    names = sorted(name for name in os.listdir(folder)
                   if name.lower().endswith(".mp3") and not name.startswith("."))
    number = 0
    for name in names:
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            continue
        number += 1
        try:
            tags = EasyID3(path)
        except ID3NoHeaderError:
            tags = None
        artist = tag_text(tags, "artist", "Artist")
        title = tag_text(tags, "title", "Title")
        new_name = f"{number:02d} - {artist} - {title}.mp3".replace("/", "-")
        new_path = os.path.join(folder, new_name)
        if new_path == path:
            continue
        if os.path.exists(new_path):
            print(f"{name}: {new_name} exists, left as it is", file=sys.stderr)
            continue
        os.rename(path, new_path)


if __name__ == "__main__":
    main()
