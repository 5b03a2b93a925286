// Writes an 8-bit RGB image as a PNG file, stored without compression.
#pragma once

#include <cstdint>
#include <vector>

// `rgb` holds height rows of width pixels, three bytes each. False on failure.
bool WritePng(const char* path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgb);
