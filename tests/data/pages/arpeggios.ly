% lilypond --png -dresolution=300 arpeggios.ly; convert arpeggios.png -background white -alpha remove -alpha off -threshold 50% -type bilevel -compress Group4 arpeggios.tif
\version "2.24.0"
\paper { paper-height = 80\mm indent = 0 ragged-last = ##f tagline = ##f }
\layout { \context { \Staff \remove Time_signature_engraver } }
{ <c' e' g' c''>2\arpeggio <d' f' a' d''>2 | <e' g' b' e''>2\arpeggio <f' a' c'' f''>2\arpeggio | c''1 | }
