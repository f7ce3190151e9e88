\version "2.24.0"
\paper { paper-height = 60\mm indent = 0 ragged-last = ##f tagline = ##f }
{
  \time 4/4
  << { e''4 f'' g'' a'' } \\ { c''2 b'2 } >> |
  <c'' d''>4 <e' f' a'>4 <g' a'>4 <b' c'' e''>4 |
  << { c''8 d'' e'' f'' g''2 } \\ { a'4 g' e'2 } >> |
  << { g''4 g'' a'' b'' } \\ { e''4 e'' f'' g'' } >> |
}
