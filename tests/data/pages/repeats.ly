% lilypond --png -dresolution=300 repeats.ly; convert repeats.png -background white -alpha remove -alpha off -threshold 50% -type bilevel -compress Group4 repeats.tif
\version "2.24.0"
\paper { paper-height = 80\mm indent = 0 ragged-last = ##f tagline = ##f }
\layout { \context { \Staff \remove Time_signature_engraver } }
{ c''4 d'' e'' f'' | \repeat percent 2 { g'4 a' b' c'' } | e''2 d'' | c''4 b' a' g' | }
