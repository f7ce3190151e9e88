\version "2.24.0"

% The sample page that Notavio's tour recognises: the tune of the last movement
% of Beethoven's Ninth Symphony with the first verse of Schiller's poem, both in
% the public domain. ode-to-joy.krn lists the notes it prints, to measure the
% recogniser against. The PDF and the 300 dpi TIFF are made with
%
%   lilypond ode-to-joy.ly
%   lilypond --png -dresolution=300 -o page ode-to-joy.ly
%   convert page.png -flatten -colorspace Gray -threshold 50% -type bilevel \
%       -units PixelsPerInch -density 300 -compress Group4 ode-to-joy.tif

#(set-global-staff-size 24)

\paper {
  #(set-paper-size "a4")
  tagline = ##f
}

\header {
  title = "Ode to Joy"
  poet = "Friedrich Schiller"
  composer = "Ludwig van Beethoven"
}

melody = \relative c'' {
  \clef treble
  \key d \major
  \time 4/4
  fis,4 fis g a | a g fis e | d d e fis | fis4. e8 e2 |
  fis4 fis g a | a g fis e | d d e fis | e4. d8 d2 |
  e4 e fis d | e fis8( g) fis4 d | e fis8( g) fis4 e | d e a,2 |
  fis'4 fis g a | a g fis e | d d e fis | e4. d8 d2 \bar "|."
}

words = \lyricmode {
  Freu -- de, schö -- ner Göt -- ter -- fun -- ken,
  Toch -- ter aus E -- ly -- si -- um,
  wir be -- tre -- ten feu -- er -- trun -- ken,
  Himm -- li -- sche, dein Hei -- lig -- tum!
  Dei -- ne Zau -- ber bin -- den wie -- der,
  was die Mo -- de streng ge -- teilt;
  al -- le Men -- schen wer -- den Brü -- der,
  wo dein sanf -- ter Flü -- gel weilt.
}

\score {
  <<
    \new Voice = "tune" { \melody }
    \new Lyrics \lyricsto "tune" { \words }
  >>
  \layout { }
}
