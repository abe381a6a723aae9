[playlist]
Length1=5
Title1=Length before its title
File1=a.mp3
Title2=Second
Length2=61
