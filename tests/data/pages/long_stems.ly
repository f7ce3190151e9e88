% scripts/engrave-test-pages tests/data/pages/long_stems.ly
\version "2.24.0"
\paper { paper-height = 80\mm indent = 0 ragged-last = ##f tagline = ##f }
\layout { \context { \Staff \remove Time_signature_engraver } }
{ f''2 f'' | e'2 e' | f''2 e' | e'2 f'' | f''2 f'' | e'2 f'' | }
