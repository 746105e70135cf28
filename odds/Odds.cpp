/*
 * Checks a situation and gives the expected result of each choice in it. A situation has to pass
 * problem first: evaluate and endingsOf index cards and divide by the unseen count without
 * checking again. evaluate sends a play prompt through valuesAt, which tries the full-pack table
 * before running an engine, and builds the insurance answer on top of the best play value.
 * endingsOf goes to the engine every time. Each call that needs an engine builds its own, and
 * nothing is kept here between calls.
 */
#include "odds/Odds.h"

#include <algorithm>
#include <thread>

#include "odds/Engine.h"
#include "odds/FullPack.h"
#include "odds/Reachable.h"
#include "rules/Settlement.h"

namespace blackjack::odds {

namespace {

using detail::Engine;
using detail::Hand;
using detail::kindOf;
using detail::Pack;
using detail::Round;

// Adds the cards one at a time, so an ace drops from 11 to 1 as soon as the total passes 21: ace,
// 5, 10 goes from soft 16 to hard 16.
Hand handOf(const std::vector<Rank>& ranks) {
  Hand hand;
  for (Rank r : ranks)
    hand = hand.plus(kindOf(r));
  return hand;
}

bool isNaturalHand(const std::vector<Rank>& ranks) {
  return ranks.size() == 2 && isNatural(withCard(withCard({}, ranks[0]), ranks[1]));
}

// The cards the player has not seen: the pack's 52 less those gone and those on the table.
Pack unseenCards(const Situation& s) {
  Pack pack;
  for (Rank r = 1; r <= 13; ++r)
    pack.put(kindOf(r), 4 - s.gone[r]);
  pack.take(kindOf(s.dealerUp));
  for (Rank r : s.hand)
    pack.take(kindOf(r));
  for (Rank r : s.otherHand)
    pack.take(kindOf(r));
  return pack;
}

Pack goneCards(const Situation& s) {
  Pack pack;
  for (Rank r = 1; r <= 13; ++r)
    pack.put(kindOf(r), s.gone[r]);
  return pack;
}

bool validRank(Rank r) {
  return r >= 1 && r <= 13;
}

// How the round stands around the hand decided on.
Round roundOf(const Situation& s) {
  if (s.otherHand.empty()) return Round{};
  if (!s.splitSecondHand) return Round{1, kindOf(s.otherHand.front()), 0, 1};
  const Hand first = handOf(s.otherHand);
  // A bust first hand is passed on as 22 whatever its real total, so 10, 6, 9 gives 22 and not 25.
  return Round{2, 0, first.bust() ? 22 : first.total(), s.otherHandDoubled ? 2 : 1};
}

Answer best(std::vector<ChoiceValue> choices) {
  Answer answer{std::move(choices), Choice::rester};
  double top = -1e9;
  for (const ChoiceValue& c : answer.choices) {
    // Strictly greater, so of equal values the first in the list wins.
    if (c.value > top) {
      top = c.value;
      answer.best = c.choice;
    }
  }
  return answer;
}

// The values at "JOUEZ", with the hole known to make no natural.
std::vector<ChoiceValue> playValues(const Situation& s, const Method& method) {
  const Pack unseen = unseenCards(s);
  Engine engine(kindOf(s.dealerUp), true, goneCards(s), method.reshuffle);
  engine.stopWith(method.stop);
  engine.splitOnThreads(method.threads > 0 ? method.threads
                                           : int(std::thread::hardware_concurrency()));
  const Hand hand = handOf(s.hand);
  const Round round = roundOf(s);
  std::vector<ChoiceValue> values;
  values.push_back({Choice::carte, engine.hit(unseen, hand, round)});
  if (mayDouble(hand.cards)) {
    values.push_back({Choice::doubler, engine.doubleDown(unseen, hand, round)});
  }
  // Ranks are compared, not kinds, so a 10 and a king do not split. Both cards exist, since
  // problem turns away hands of fewer than two.
  if (maySplit(round.phase != 0, hand.cards) && isPair(s.hand[0], s.hand[1])) {
    values.push_back({Choice::paires, engine.split(unseen, kindOf(s.hand[0]), kindOf(s.hand[1]))});
  }
  values.push_back({Choice::rester, engine.stand(unseen, hand, round)});
  return values;
}

// An opening hand from a full pack is answered from the table, which holds the same values.
std::vector<ChoiceValue> valuesAt(const Situation& s, const Method& method) {
  if (auto known = detail::fullPackValues(s, method)) return *std::move(known);
  return playValues(s, method);
}

}  // namespace

Endings endingsOf(const Situation& s, Choice choice, const Method& method) {
  const Pack unseen = unseenCards(s);
  if (method.stop.stop_requested()) throw Abandoned{};
  Engine engine(kindOf(s.dealerUp), true, goneCards(s), method.reshuffle);
  engine.stopWith(method.stop);
  const Hand hand = handOf(s.hand);
  const Round round = roundOf(s);
  detail::Ending e;
  // In each case the value call comes first, on the same engine and with the same arguments; only
  // the ending that follows it is kept.
  switch (choice) {
    case Choice::carte:
      engine.hit(unseen, hand, round);
      e = engine.endingOfHit(unseen, hand, round);
      break;
    case Choice::doubler:
      engine.doubleDown(unseen, hand, round);
      e = engine.endingOfDouble(unseen, hand, round);
      break;
    case Choice::paires:
      engine.split(unseen, kindOf(s.hand[0]), kindOf(s.hand[1]));
      e = engine.endingOfSplit(unseen, kindOf(s.hand[0]), kindOf(s.hand[1]));
      break;
    default:
      engine.stand(unseen, hand, round);
      e = engine.endingOfStand(unseen, hand, round);
      break;
  }
  return Endings{e.five, e.win, e.loss, e.tie, e.bust};
}

const char* choiceName(Choice choice) {
  switch (choice) {
    case Choice::carte:
      return "Carte";
    case Choice::doubler:
      return "Doubler";
    case Choice::paires:
      return "Paires";
    case Choice::rester:
      return "Rester";
    case Choice::assurance:
      return "Assurance";
    case Choice::sansAssurance:
      return "Sans assurance";
  }
  return "";
}

// Returns the first reason found, and later checks lean on earlier ones: ranks are known to lie
// within 1 to 13 before they index the counts, and the counts are known to fit the pack before the
// unseen cards are worked out from them.
std::optional<std::string> problem(const Situation& s) {
  if (!validRank(s.dealerUp)) return "the dealer's up card is no rank";
  if (s.hand.empty()) return "no hand to decide on";
  for (Rank r : s.hand)
    if (!validRank(r)) return "a card of the hand is no rank";
  for (Rank r : s.otherHand)
    if (!validRank(r)) return "a card of the other hand is no rank";
  if (s.gone[0] != 0) return "a card gone is no rank";
  // Cards gone and cards on the table are counted together: two eights gone, an eight up and a
  // pair of eights make five, one too many.
  RankCounts used = s.gone;
  ++used[s.dealerUp];
  for (Rank r : s.hand)
    ++used[r];
  for (Rank r : s.otherHand)
    ++used[r];
  for (Rank r = 1; r <= 13; ++r) {
    if (s.gone[r] < 0) return "a negative count of cards gone";
    if (used[r] > 4) return "more cards of one rank than the pack holds";
  }

  const Hand hand = handOf(s.hand);
  const bool split = !s.otherHand.empty() || s.splitSecondHand;
  if (hand.bust()) return "the hand is over 21";
  if (hand.cards < 2) return "a hand is decided on with two cards or more";
  if (winsOnFiveCards(hand.cards, hand.total())) return "five cards under 21 have already won";
  // After a split, an ace and a ten is a plain 21 and can still be played on.
  if (!split && isNaturalHand(s.hand))
    return "a natural is paid at once: there is nothing to decide";
  if (split) {
    if (s.otherHand.empty()) return "a split needs the other hand's cards";
    if (s.hand.front() != s.otherHand.front()) return "split hands start with a pair";
    if (!s.splitSecondHand && s.otherHand.size() != 1) {
      return "while the first hand is played the second holds one card";
    }
    if (s.splitSecondHand) {
      const Hand first = handOf(s.otherHand);
      if (first.cards < 2) return "the first hand of a split ended with two cards or more";
      if (winsOnFiveCards(first.cards, first.total())) return "five cards under 21 ended the round";
    }
    if (s.otherHandDoubled && (!s.splitSecondHand || s.otherHand.size() != 3)) {
      return "a doubled hand holds three cards";
    }
  } else if (s.otherHandDoubled) {
    return "no split, no other hand";
  }
  if (std::optional<std::string> why = unreachableHands(s)) return why;
  if (s.at == Moment::insurance) {
    if (s.dealerUp != 1) return "insurance is offered only against an ace";
    if (split || hand.cards != 2) return "insurance is asked on the two opening cards";
  }

  const Pack unseen = unseenCards(s);
  if (unseen.size < 1) return "no card is left for the dealer's face-down card";
  if (s.at == Moment::play) {
    const int up = kindOf(s.dealerUp);
    // The kind that would complete a natural with the up card, 0 for none. At the play prompt the
    // hole is known not to be of that kind, so some other kind must be left: an ace up with only
    // ten-valued cards unseen is refused. The insurance question allows that case.
    const int excluded = up == 1 ? 10 : up == 10 ? 1 : 0;
    if (unseen.size == unseen.n[excluded] && excluded != 0) {
      return "every card left would give the dealer a natural";
    }
  }
  return std::nullopt;
}

// Goes past the table, since the table is made from these values and compared with them.
std::vector<ChoiceValue> detail::valuesByEngine(const Situation& s, const Method& method) {
  return playValues(s, method);
}

Answer evaluate(const Situation& situation) {
  return evaluate(situation, Method{});
}

Answer evaluate(const Situation& s, const Method& method) {
  if (method.stop.stop_requested()) throw Abandoned{};
  if (s.at == Moment::play) return best(valuesAt(s, method));

  // Insurance: half the bet on the hole card being ten-valued, paid 2 to 1. The dealer's
  // natural then takes the bet before the player acts; otherwise play goes on at "JOUEZ".
  const Pack unseen = unseenCards(s);
  const double natural = static_cast<double>(unseen.n[detail::tenKind]) / unseen.size;
  double play = 0;
  // With only ten-valued cards unseen the prompt is never reached, and play stays 0 with a weight
  // of 0.
  if (natural < 1) {
    Situation atPrompt = s;
    atPrompt.at = Moment::play;
    const Answer prompt = best(valuesAt(atPrompt, method));
    for (const ChoiceValue& c : prompt.choices)
      if (c.choice == prompt.best) play = c.value;
  }
  const double without = -natural + (1 - natural) * play;
  // On those terms insurance adds 1.5p - 0.5 for a chance p of the natural, so it gains only when
  // p is above one third. From a full pack with an ace up and 9, 7 in hand, p is 16/49, about
  // 0.327, and insuring loses about 0.01.
  const double with = without + natural * insuranceWonPaid + (1 - natural) * insuranceLostPaid;
  return best({{Choice::assurance, with}, {Choice::sansAssurance, without}});
}

}  // namespace blackjack::odds
