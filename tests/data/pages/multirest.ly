\version "2.24.0"
\paper { paper-height = 60\mm indent = 0 ragged-last = ##f tagline = ##f }
\compressMMRests {
  \override MultiMeasureRest.expand-limit = #1
  \time 4/4
  c''4 d'' e'' f'' | R1*2 | g'2 a' | R1*3 | R1*10 | b'4 c'' d'' e'' | R1*24 | c''2 b' |
}
