// Keeps a layer that has no sources of its own a valid library.
