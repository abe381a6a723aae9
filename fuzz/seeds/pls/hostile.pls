[playlist]
Title1="><script>alert(1)</script>
Length1=1 <b>
  Title2=a&amp;b
	Length2=7.9
