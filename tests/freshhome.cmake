# Run as a test fixture: replaces HOME_DIR by an empty home with the folders a desktop
# login gives a user, so every run of a suite starts without settings, journal or caches.
# XDG_RUNTIME_DIR must be private to its user, as the XDG rules require.
file(REMOVE_RECURSE "${HOME_DIR}")
foreach(folder .config .local/share .local/state .cache)
    file(MAKE_DIRECTORY "${HOME_DIR}/${folder}")
endforeach()
file(MAKE_DIRECTORY "${HOME_DIR}/runtime")
file(CHMOD "${HOME_DIR}/runtime" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
