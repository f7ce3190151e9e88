\version "2.24.0"
\paper { paper-height = 60\mm indent = 0 ragged-last = ##f tagline = ##f }
{
  \clef treble c''4 d'' \ottava #1 e''' f''' | g''' a''' b''' c'''' | \ottava #0 c''1 |
  \ottava #-1 c4 b, a, g, | f,1 \ottava #0 | c'1 |
}
