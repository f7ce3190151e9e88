% lilypond --png -dresolution=300 rests.ly; convert rests.png -background white -alpha remove -alpha off -threshold 50% -type bilevel -compress Group4 rests.tif
\version "2.24.0"
\paper { paper-height = 110\mm indent = 0 ragged-last = ##f tagline = ##f system-system-spacing.basic-distance = 16 }
\layout { \context { \Staff \remove Time_signature_engraver } }
{
  \time 4/4
  r1 | c''2 r2 | r4 e''4 r4 g'4 | r8 a'8 r8 b'8 r2 | \break
  r16 c''16 d''8 r16 e''16 f''8 r2 | r32 g'32 a'16 r32 b'32 c''16 r4 r2 | <c' e' g'>1 | <f' a' c''>1 | \break
  <g' b' d''>1 | r2 <e' g'>2 | c''4 r4 r8 d''8 r4 | r1 |
}
