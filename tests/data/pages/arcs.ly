\version "2.24.0"
\paper { paper-height = 120\mm indent = 0 ragged-last = ##f tagline = ##f system-system-spacing.basic-distance = 18 }
{
  \time 4/4
  e''2~ e''2 | d'4( e' f' g') | g''8( f'' e'' g'') e''2 | \tuplet 3/2 { e''8 f'' g'' } \tuplet 3/2 { a''8 g'' f'' } e''2 | \break
  c''2\< e''\! | g''2\> e''\! | \override TupletBracket.bracket-visibility = ##t \tuplet 3/2 { c''4 c'' c'' } a'2~ | \break
  \repeat volta 2 { a'2 g'4 a' } \alternative { { b'2 a'2 } { c''2 b'2 } } \bar "|."
}
