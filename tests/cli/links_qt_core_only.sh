#!/bin/sh
# Fails where the program links a Qt library besides Qt Core (ldd lists what it loads).
set -u
program=$1
libraries=$(ldd "$program") || { echo "FAIL: ldd cannot read $program"; exit 1; }
echo "$libraries" | grep -q 'libQt6Core\.so' || { echo "FAIL: no Qt Core in:"; echo "$libraries"; exit 1; }
others=$(echo "$libraries" | grep -o 'libQt6[A-Za-z]*\.so' | grep -v '^libQt6Core\.so$')
if [ -n "$others" ]; then
    echo "FAIL: $program links more of Qt than Qt Core:"
    echo "$others"
    exit 1
fi
echo "$program links Qt Core alone"
