% lilypond --png -dresolution=300 notes_only.ly; convert notes_only.png -background white -alpha remove -alpha off -threshold 50% -type bilevel -compress Group4 notes_only.tif
\version "2.24.0"
\paper { paper-height = 80\mm indent = 0 ragged-last = ##f tagline = ##f }
\layout { \context { \Staff \remove Time_signature_engraver } }
{ c''4 d'' e'' f'' | g''2 a'' | b'4 c'' d'' e'' | f'8 g' a' b' c''2 | }
