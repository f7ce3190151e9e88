% lilypond --png -dresolution=300 dynamics.ly; convert dynamics.png -background white -alpha remove -alpha off -threshold 50% -type bilevel -compress Group4 dynamics.tif
\version "2.24.0"
\paper { paper-height = 110\mm indent = 0 ragged-last = ##f tagline = ##f system-system-spacing.basic-distance = 20 }
\layout { \context { \Staff \remove Time_signature_engraver } }
\new PianoStaff <<
  \new Staff { c''2\p d''2\f | e''2\pp f''2\ff | g''2\mp a''2\mf | \break
               b'2\fp c''2\mf | d''2\p e''2\f | f''1 | }
  \new Staff { \clef bass c2\sustainOn d2\sustainOff | e2 f2 | g2\sustainOn a2\sustainOff | \break
               b,2 c2 | d2\sustainOn e2\sustainOff | f1 | }
>>
