\version "2.24.0"
\paper { paper-height = 60\mm indent = 0 ragged-last = ##f tagline = ##f }
{ c''4 d'' e''2 | f''4 d'' e''2~ \pageBreak e''2 d''4 c'' | b'2 c''2 \bar "|." }
