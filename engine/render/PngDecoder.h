#pragma once
// A quick decoder for the PNG files the game ships: 8-bit RGBA or RGB, not interlaced. The
// image data is inflated in one go and the row filters are undone straight into the surface.
// Other kinds of PNG (palettes, grey, 16-bit, interlaced, a transparent colour key) are not
// handled here: decodePng says so, and the caller takes the general image loader instead.
#include <string>

struct SDL_Surface;

enum class PngResult { Decoded, Unsupported, Broken };

// Decodes the PNG in `data` (`size` bytes) into a new 32-bit RGBA surface in `out`.
// Unsupported: a kind of PNG this decoder leaves to the general loader (`out` stays null).
// Broken: the file is damaged; `error` says how.
PngResult decodePng(const unsigned char* data, std::size_t size, SDL_Surface*& out, std::string& error);
