#pragma once

namespace blackjack::app {

// Takes from the user's locale only the character set (whether the terminal takes UTF-8) and
// the language of messages, and opens the game's message catalogue. Numbers keep the C
// locale's form, with a full stop, whatever the user's language.
//
// The catalogue is looked for under the folder named by BLACKJACK_LOCALEDIR where that is set,
// else beside the running binary where its build put the catalogues (a build not installed
// speaks French with nothing to set), else under the install's locale folder.
void useTheUsersLanguage();

}  // namespace blackjack::app
