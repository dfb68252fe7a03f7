// The data part of a community request whose one effect on the player's data is the user record
// that the reply of `code` carries; it runs also after the screen has gone.
#pragma once
#include <functional>
#include <string>

class QVReply;

std::function<void(QVReply&)> takeUserOn(std::string code);
