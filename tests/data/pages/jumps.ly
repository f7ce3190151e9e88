\version "2.24.0"
\paper { paper-height = 60\mm indent = 0 ragged-last = ##f tagline = ##f }
{
  \time 4/4
  c''4 d'' e'' f'' | g'2 a' |
  \mark \markup \musicglyph "scripts.segno"
  b'4 c'' d'' e'' | f''2 e'' |
  d''4 c'' b' a' |
  \mark \markup \musicglyph "scripts.coda"
  g'1 | a'4 b' c'' d'' | c''1 \bar "|."
}
