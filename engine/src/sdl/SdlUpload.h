// Turning a decoded surface (a picture file, a rendered line of text) into a drawable texture.
#pragma once
#include <SDL.h>

namespace eng {

// Uploads `surface` as a texture drawn with alpha blending, then frees the surface. Returns null
// when the upload fails; width and height get the surface's size in pixels either way.
inline SDL_Texture* uploadSurface(SDL_Renderer* renderer, SDL_Surface* surface, int& width, int& height) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    width = surface->w;
    height = surface->h;
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

} // namespace eng
