#pragma once

// The command line speaks the user's language: its texts are written in English and looked
// up in the game's message catalogue, which gives them in French where the user's messages
// locale is French. The table itself is always French and never goes through here.

#include <libintl.h>

namespace blackjack::app {

// Whether the user's messages locale has a catalogue to look in (see useTheUsersLanguage):
// in the C locale the texts are shown as written, without asking the C library.
inline bool catalogueInUse = false;

// Marks a command-line text for the catalogue (xgettext --keyword=tr) and translates it.
inline const char* tr(const char* text) {
  return catalogueInUse ? ::gettext(text) : text;
}

}  // namespace blackjack::app
